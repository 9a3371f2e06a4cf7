/*
 * Draws menu items as centred pictures and lets the menu listen for touches on their behalf. A
 * touch picks the topmost item that reacts, and touch_ and item_ hold the pair until it ends, is
 * cancelled or the menu leaves the scene. Moving switches that item's highlight on and off, and a
 * release over it runs its callback through activate.
 */
#include "engine/ui/menu.h"

#include "engine/core/director.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/touch_listening.h"

namespace eng {

// --- MenuItem -----------------------------------------------------------------------------------

MenuItem::MenuItem() { anchor_ = {0.5f, 0.5f}; }

MenuItem::~MenuItem() = default;

MenuItem* MenuItem::create(const std::string& normal, const std::string& selected,
                           Callback onClick) {
  return create(normal, selected, {}, std::move(onClick));
}

MenuItem* MenuItem::create(const std::string& normal, const std::string& selected,
                           const std::string& disabled, Callback onClick) {
  auto* item = make<MenuItem>();
  item->setNormalImage(normal);
  item->setSelectedImage(selected);
  item->setDisabledImage(disabled);
  item->setCallback(std::move(onClick));
  return item;
}

MenuItem* MenuItem::createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                                      Callback onClick) {
  auto* item = make<MenuItem>();
  // A null normal picture is replaced by an empty sprite because the size below is read from it
  // and draw uses it unchecked; the other two may stay null.
  item->setPicture(item->normal_, normal ? normal : make<Sprite>());
  item->setPicture(item->selected_, selected);
  item->setPicture(item->disabled_, disabled);
  item->size_ = item->normal_->contentSize();
  item->setCallback(std::move(onClick));
  return item;
}

// The slot is filled before the null check, so passing null clears a picture. A new sprite takes
// over the item's present opacity and colour.
void MenuItem::setPicture(Ptr<Sprite>& slot, Sprite* s) {
  slot = s;
  if (!s) return;
  s->setOpacity(opacity_);
  s->setColor(color_);
}

void MenuItem::setNormalImage(const std::string& file) {
  setPicture(normal_, file.empty() ? make<Sprite>() : Sprite::create(file));
  size_ = normal_->contentSize();
}

void MenuItem::setSelectedImage(const std::string& file) {
  setPicture(selected_, file.empty() ? nullptr : Sprite::create(file));
}

void MenuItem::setDisabledImage(const std::string& file) {
  setPicture(disabled_, file.empty() ? nullptr : Sprite::create(file));
}

Sprite* MenuItem::currentImage() const {
  if (!enabled_ && disabled_) return disabled_.get();
  if (highlighted_ && selected_) return selected_.get();
  return normal_.get();
}

void MenuItem::setEnabled(bool e) {
  enabled_ = e;
  // An item disabled in the middle of a press loses its highlight at once, and since reacts then
  // refuses it, the release doesn't activate it.
  if (!e) highlighted_ = false;
}

void MenuItem::select() { highlighted_ = true; }

void MenuItem::unselect() { highlighted_ = false; }

// Needs no touch or highlight, so code can call it directly; a disabled item does nothing.
void MenuItem::activate() {
  if (!enabled_) return;
  Ptr<MenuItem> keep(this);
  // Copied first: the call-back may replace itself or remove the item.
  if (auto cb = callback_) cb(this);
}

void MenuItem::setOpacity(uint8_t o) {
  Node::setOpacity(o);
  for (Sprite* s : {normal_.get(), selected_.get(), disabled_.get()})
    if (s) s->setOpacity(o);
}

void MenuItem::setColor(Color3B c) {
  Node::setColor(c);
  for (Sprite* s : {normal_.get(), selected_.get(), disabled_.get()})
    if (s) s->setColor(c);
}

void MenuItem::place(Sprite* s) const {
  // Centred on the item, so a selected picture of another size stays in the middle.
  s->setAnchorPoint({0.5f, 0.5f});
  // An item of 80 by 40 puts the centre of its picture at (40, 20), whatever the picture's own
  // size.
  s->setPosition(size_.width * 0.5f, size_.height * 0.5f);
}

void MenuItem::draw(DrawContext& ctx, const Affine& world) {
  Sprite* s = currentImage();
  place(s);
  s->visit(ctx, world);
}

// --- Menu ---------------------------------------------------------------------------------------

Menu::Menu() = default;

Menu::~Menu() = default;

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
  auto* m = make<Menu>();
  for (MenuItem* item : items) m->addItem(item);
  return m;
}

// The parent check matters for a held item, which may have been taken out of the menu since the
// touch began. The point is converted to the menu's space to compare it with the item's bounding
// box.
bool Menu::reacts(MenuItem* item, Vec2 world) const {
  return item && item->parent() == this && item->isEnabled() && item->isShownOnScreen() &&
         item->boundingBox().contains(toLocal(world)) && visibleThroughScrollViews(item, world);
}

MenuItem* Menu::itemAt(Vec2 world) {
  const auto& kids = sortedChildren();
  // The item drawn last is on top.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    // Children that are not menu items give null here, which reacts turns down. A disabled or
    // hidden item is passed over too, so an item beneath it can take the touch.
    auto* item = dynamic_cast<MenuItem*>(it->get());
    if (reacts(item, world)) return item;
  }
  return nullptr;
}

void Menu::onEnter() {
  Layer::onEnter();
  listenToTouches(listener_, this, true, this, &Menu::began, &Menu::moved, &Menu::ended,
                  &Menu::cancelled);
}

void Menu::onExit() {
  stopListeningToTouches(listener_);
  touch_.reset();
  if (item_) item_->unselect();
  item_.reset();
  Layer::onExit();
}

bool Menu::began(Touch* t) {
  if (!enabled_) return false;
  // Looked up before the check for a held touch, so a second finger that misses the items is not
  // claimed.
  MenuItem* item = itemAt(t->location());
  if (!item) return false;
  // A second finger while one holds an item is swallowed but changes nothing.
  if (touch_) return true;
  touch_ = t;
  item_ = item;
  item->select();
  return true;
}

void Menu::moved(Touch* t) {
  if (t != touch_.get() || !item_) return;
  if (draggedByScrollView(this, t)) {
    cancelled(t);
    return;
  }
  // Only the item first touched is tested: sliding onto a neighbour unselects the held one and
  // doesn't select the other.
  if (reacts(item_.get(), t->location()))
    item_->select();
  else
    item_->unselect();
}

void Menu::ended(Touch* t) {
  if (t != touch_.get()) return;
  Ptr<Menu> keep(this);
  // The held item and touch are given up before the callback runs, so it finds the menu with
  // nothing held. The local pointer keeps the item alive meanwhile, as keep does for the menu.
  Ptr<MenuItem> item = std::move(item_);
  touch_.reset();
  if (!item) return;
  item->unselect();
  if (enabled_ && reacts(item.get(), t->location())) item->activate();
}

// Also called by moved when a scroll view takes the drag; the item loses its highlight and its
// callback doesn't run.
void Menu::cancelled(Touch* t) {
  if (t != touch_.get()) return;
  touch_.reset();
  if (item_) item_->unselect();
  item_.reset();
}

}  // namespace eng

/*
 * Draws a button as one of up to three centred pictures and turns touches on it into handler
 * calls. Entering the scene registers the four touch methods; a claimed touch then stays in touch_
 * until it is let go or the button leaves the scene, and the later phases ignore other touches.
 * Changes to pictures, zoom or highlight pass through refreshLook, which places the pictures again
 * for the current size and scale.
 */
#include "engine/ui/button.h"

#include "engine/core/director.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/touch_listening.h"

namespace eng {

// The normal picture is made here and later only changes its texture, so currentPicture always has
// a sprite to fall back on.
Button::Button() : normal_(make<Sprite>()) {
  anchor_ = {0.5f, 0.5f};
  preparePicture(normal_.get());
}

Button::~Button() = default;

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
  auto* b = make<Button>();
  b->loadTextures(normal, pressed, disabled);
  return b;
}

// --- Pictures -----------------------------------------------------------------------------------

Ptr<Sprite> Button::loadPicture(const std::string& file) const {
  if (file.empty()) return {};
  Ptr<Sprite> s = Sprite::create(file);
  // setOpacity and setColor reach only the pictures present when they are called, so one loaded
  // later has to take over the button's current values here.
  s->setOpacity(opacity_);
  s->setColor(color_);
  return s;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
  loadTextureNormal(normal);
  loadTexturePressed(pressed);
  loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& file) {
  // The normal picture always exists (maybe empty), so the button always has something to draw.
  if (file.empty())
    normal_->setTexture(static_cast<Texture*>(nullptr));
  else
    normal_->setTexture(file);
  // The size must be taken before refreshLook, which centres the pictures by it. A content size
  // set earlier is overwritten.
  size_ = normal_->contentSize();
  refreshLook();
}

void Button::loadTexturePressed(const std::string& file) {
  pressed_ = loadPicture(file);
  refreshLook();
}

void Button::loadTextureDisabled(const std::string& file) {
  disabled_ = loadPicture(file);
  refreshLook();
}

Sprite* Button::currentPicture() const {
  if (!enabled_ && disabled_) return disabled_.get();
  if (highlighted_ && pressed_) return pressed_.get();
  return normal_.get();
}

void Button::preparePicture(Sprite* s) const {
  if (!s) return;
  // Centred on the content rectangle, so a zoomed or differently sized picture grows about the
  // button's middle.
  s->setAnchorPoint({0.5f, 0.5f});
  s->setPosition(size_.width * 0.5f, size_.height * 0.5f);
  // The scale is set outright rather than multiplied, so repeated calls don't add up: with
  // zoomScale_ 0.1 a pressed picture gets 1.1, and 1 again on release.
  s->setScale(highlighted_ && zoom_ ? 1.0f + zoomScale_ : 1.0f);
}

void Button::refreshLook() {
  preparePicture(normal_.get());
  preparePicture(pressed_.get());
  preparePicture(disabled_.get());
}

void Button::setOpacity(uint8_t o) {
  Node::setOpacity(o);
  for (Sprite* s : {normal_.get(), pressed_.get(), disabled_.get()})
    if (s) s->setOpacity(o);
}

void Button::setColor(Color3B c) {
  Node::setColor(c);
  for (Sprite* s : {normal_.get(), pressed_.get(), disabled_.get()})
    if (s) s->setColor(c);
}

void Button::draw(DrawContext& ctx, const Affine& world) {
  // The content size may have been set directly since the pictures were placed.
  Sprite* s = currentPicture();
  preparePicture(s);
  s->visit(ctx, world);
}

// --- State --------------------------------------------------------------------------------------

void Button::setEnabled(bool e) {
  enabled_ = e;
  refreshLook();
}

void Button::setTouchEnabled(bool e) { touchEnabled_ = e; }

void Button::setZoomOnPress(bool z) {
  zoom_ = z;
  refreshLook();
}

void Button::setZoomScale(float s) {
  zoomScale_ = s;
  refreshLook();
}

void Button::setHighlighted(bool h) {
  if (highlighted_ == h) return;
  highlighted_ = h;
  refreshLook();
}

// Press zoom scales only the picture, so the area tested here stays the same while the button is
// pressed.
bool Button::hitTest(Vec2 world) const {
  return isShownOnScreen() && Rect(0, 0, size_.width, size_.height).contains(toLocal(world)) &&
         visibleThroughScrollViews(this, world);
}

// --- Touches ------------------------------------------------------------------------------------

void Button::onEnter() {
  Node::onEnter();
  listenToTouches(listener_, this, true, this, &Button::began, &Button::moved, &Button::ended,
                  &Button::cancelled);
}

void Button::onExit() {
  stopListeningToTouches(listener_);
  touch_.reset();
  setHighlighted(false);
  Node::onExit();
}

void Button::fire(TouchPhase phase) {
  // Copied first: the handler may replace itself or remove the button.
  if (auto h = touchHandler_) h(this, phase);
}

// Callers run this before fire, so a handler already finds the button released and
// touchEndPosition up to date.
void Button::letGo(Touch* t) {
  touch_.reset();
  touchEnd_ = t->location();
  setHighlighted(false);
}

bool Button::began(Touch* t) {
  if (!enabled_ || !touchEnabled_ || !hitTest(t->location())) return false;
  // A second finger on a pressed button is swallowed but changes nothing.
  if (touch_) return true;
  // A handler may drop the last reference to the button; this one keeps it alive until the method
  // returns.
  Ptr<Button> keep(this);
  touch_ = t;
  touchBegan_ = touchMove_ = t->location();
  setHighlighted(true);
  fire(TouchPhase::Began);
  return true;
}

void Button::moved(Touch* t) {
  if (t != touch_.get()) return;
  Ptr<Button> keep(this);
  touchMove_ = t->location();
  if (draggedByScrollView(this, t)) {
    // The scroll view around the button took the touch over as a drag.
    letGo(t);
    fire(TouchPhase::Cancelled);
    return;
  }
  // Sliding off only drops the highlight. The touch stays held, so sliding back lights the button
  // again, and Moved is sent either way.
  setHighlighted(hitTest(t->location()));
  fire(TouchPhase::Moved);
}

void Button::ended(Touch* t) {
  if (t != touch_.get()) return;
  Ptr<Button> keep(this);
  letGo(t);
  // Checked once, before any handler runs: a button disabled by its own Ended handler still gets
  // this click.
  if (enabled_ && touchEnabled_ && hitTest(t->location())) {
    fire(TouchPhase::Ended);
    if (auto click = clickHandler_) click(this);
  } else {
    fire(TouchPhase::Cancelled);
  }
}

void Button::cancelled(Touch* t) {
  if (t != touch_.get()) return;
  Ptr<Button> keep(this);
  letGo(t);
  fire(TouchPhase::Cancelled);
}

}  // namespace eng

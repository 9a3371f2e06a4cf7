// Menus of picture items: a tap on an item runs its call-back.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/core/node.h"
#include "engine/core/sprite.h"
#include "engine/input/events.h"

namespace eng {

// One entry of a menu: shows its normal picture, its selected picture while a touch holds it
// and, when disabled, its disabled picture (each falls back to the normal one when missing).
// Content size = the normal picture's size, anchor the centre.
class MenuItem : public Node {
 public:
  using Callback = std::function<void(MenuItem*)>;

  MenuItem();
  ~MenuItem() override;
  // Pictures by file name; empty names mean none.
  static MenuItem* create(const std::string& normal, const std::string& selected = {},
                          Callback onClick = {});
  static MenuItem* create(const std::string& normal, const std::string& selected,
                          const std::string& disabled, Callback onClick);
  // Pictures given as sprites (for example Sprite::createEmpty(size)); null means none.
  static MenuItem* createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                                     Callback onClick);

  // Changing the normal picture changes the content size.
  void setNormalImage(const std::string& file);
  void setSelectedImage(const std::string& file);
  void setDisabledImage(const std::string& file);
  Sprite* normalImage() const { return normal_.get(); }
  Sprite* selectedImage() const { return selected_.get(); }
  Sprite* disabledImage() const { return disabled_.get(); }
  // The picture drawn now.
  Sprite* currentImage() const;

  void setCallback(Callback cb) { callback_ = std::move(cb); }
  // A disabled item shows its disabled picture and does not react.
  void setEnabled(bool e);
  bool isEnabled() const { return enabled_; }
  void select();
  void unselect();
  bool isSelected() const { return highlighted_; }
  // Runs the call-back (only while enabled); the menu calls it when a tap ends on the item.
  void activate();

  void setOpacity(uint8_t o) override;
  void setColor(Color3B c) override;
  // Draws the current picture beneath the item's children of z >= 0.
  void draw(DrawContext& ctx, const Affine& world) override;

 private:
  void setPicture(Ptr<Sprite>& slot, Sprite* s);
  void place(Sprite* s) const;

  Ptr<Sprite> normal_, selected_, disabled_;
  Callback callback_;
  bool enabled_ = true;
  bool highlighted_ = false;
};

// A full-canvas node (placed by its lower-left corner, at (0, 0) unless moved) holding menu items
// as children. A touch that begins on one of its items (shown on screen, enabled, the item's
// bounding box containing the point) is claimed and swallowed and selects that item; moving off
// the item unselects it, moving back selects it again, and releasing on it runs the item. A
// touch that begins on no item is left to the listeners below. Of overlapping menus, the one
// drawn last wins; within a menu, the item drawn last.
class Menu : public Layer {
 public:
  Menu();
  ~Menu() override;
  static Menu* create() { return make<Menu>(); }
  static Menu* create(std::initializer_list<MenuItem*> items);

  void addItem(MenuItem* item, int z = 0, int tag = kNoTag) { addChild(item, z, tag); }
  // A disabled menu lets every touch through.
  void setEnabled(bool e) { enabled_ = e; }
  bool isEnabled() const { return enabled_; }
  // The item a touch at this world point would land on, or null.
  MenuItem* itemAt(Vec2 world);
  // The item a touch holds now, or null.
  MenuItem* selectedItem() const { return item_.get(); }

  void onEnter() override;
  void onExit() override;

 private:
  bool reacts(MenuItem* item, Vec2 world) const;
  bool began(Touch* t);
  void moved(Touch* t);
  void ended(Touch* t);
  void cancelled(Touch* t);

  Ptr<TouchListener> listener_;
  Ptr<Touch> touch_;
  Ptr<MenuItem> item_;
  bool enabled_ = true;
};

}  // namespace eng

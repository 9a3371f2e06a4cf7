// Picture buttons: normal, pressed and disabled pictures, press zoom, touch and click handlers.
#pragma once

#include <functional>
#include <string>

#include "engine/core/node.h"
#include "engine/core/sprite.h"
#include "engine/input/events.h"

namespace eng {

// The phases a button's touch handler hears. Ended comes only when the finger lifts on the
// button; every other way a press stops (lifted elsewhere, a scroll view took the drag over, the
// host cancelled the touch) is Cancelled.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

// A picture button. Its content size is the normal picture's size and its anchor the centre, so
// children are placed in the picture's own coordinates. It claims and swallows a touch that
// begins inside its content rectangle while it is shown on screen, enabled and touch-enabled
// (and inside every scroll view it sits in). While pressed it shows the pressed picture (the
// normal one when it has none) and, with press zoom, draws its picture 1 + zoomScale times as
// large; the node's own scale is never touched and no action is run on it.
class Button : public Node {
 public:
  using TouchHandler = std::function<void(Button*, TouchPhase)>;
  using ClickHandler = std::function<void(Button*)>;

  Button();
  ~Button() override;
  // Empty names mean no picture: a button without pressed or disabled pictures shows the normal
  // one instead; a missing file gives a picture of size 0 (set a content size to get a hit area).
  static Button* create(const std::string& normal = {}, const std::string& pressed = {},
                        const std::string& disabled = {});

  // --- Pictures ---------------------------------------------------------------------------
  // Changes the pictures; the content size follows the normal picture.
  void loadTextures(const std::string& normal, const std::string& pressed = {},
                    const std::string& disabled = {});
  void loadTextureNormal(const std::string& file);
  void loadTexturePressed(const std::string& file);
  void loadTextureDisabled(const std::string& file);
  Sprite* normalPicture() const { return normal_.get(); }
  Sprite* pressedPicture() const { return pressed_.get(); }
  Sprite* disabledPicture() const { return disabled_.get(); }
  // The picture drawn now (disabled, pressed or normal).
  Sprite* currentPicture() const;

  // --- State ------------------------------------------------------------------------------
  // A disabled button shows its disabled picture and ignores touches.
  void setEnabled(bool e);
  bool isEnabled() const { return enabled_; }
  // A button that is not touch-enabled keeps its look but ignores touches.
  void setTouchEnabled(bool e);
  bool isTouchEnabled() const { return touchEnabled_; }
  // Press zoom: on by default, growing the picture by zoomScale (0.1) while pressed.
  void setZoomOnPress(bool z);
  bool zoomsOnPress() const { return zoom_; }
  void setZoomScale(float s);
  float zoomScale() const { return zoomScale_; }
  // True while a touch that began on the button is held on it.
  bool isHighlighted() const { return highlighted_; }

  // --- Handlers ---------------------------------------------------------------------------
  // Hears Began, Moved, then Ended or Cancelled for each touch the button claims.
  void setTouchHandler(TouchHandler h) { touchHandler_ = std::move(h); }
  // Runs after the Ended phase: the touch that began on the button was released on it.
  void setClickHandler(ClickHandler h) { clickHandler_ = std::move(h); }

  // Where the button's last touch began, last moved and ended (world points).
  Vec2 touchBeganPosition() const { return touchBegan_; }
  Vec2 touchMovePosition() const { return touchMove_; }
  Vec2 touchEndPosition() const { return touchEnd_; }

  // True when a touch at this world point would land on the button: it is shown on screen, its
  // content rectangle contains the point (in its own space, so scale and rotation count) and
  // every scroll view above it shows the point.
  bool hitTest(Vec2 world) const;

  void setOpacity(uint8_t o) override;
  void setColor(Color3B c) override;
  // Draws the current picture beneath the button's children of z >= 0 and above those of z < 0.
  void draw(DrawContext& ctx, const Affine& world) override;
  void onEnter() override;
  void onExit() override;

 private:
  bool began(Touch* t);
  void moved(Touch* t);
  void ended(Touch* t);
  void cancelled(Touch* t);
  // Lets go of the held touch where it ended and drops the highlight.
  void letGo(Touch* t);
  void fire(TouchPhase phase);
  void setHighlighted(bool h);
  void preparePicture(Sprite* s) const;
  void refreshLook();
  Ptr<Sprite> loadPicture(const std::string& file) const;

  Ptr<Sprite> normal_, pressed_, disabled_;
  Ptr<TouchListener> listener_;
  Ptr<Touch> touch_;
  TouchHandler touchHandler_;
  ClickHandler clickHandler_;
  Vec2 touchBegan_, touchMove_, touchEnd_;
  float zoomScale_ = 0.1f;
  bool zoom_ = true;
  bool enabled_ = true;
  bool touchEnabled_ = true;
  bool highlighted_ = false;
};

}  // namespace eng

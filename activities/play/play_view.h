// The play activity (level 6): a playroom with a bouncing ball and a driving turtle, a drawing
// board that opens a colouring picture with two brushes, an eraser and stickers turned and
// resized with two fingers, and a page that opens the craft corner. The level is complete once
// the painting is saved and the craft is made, in either order.
#pragma once

#include <array>
#include <vector>

#include "activities/play/play_tables.h"
#include "engine/core/sprite.h"
#include "engine/ui/button.h"
#include "kit/activity.h"

namespace eng {
class ClippingNode;
class RenderTexture;
class ScrollView;
}  // namespace eng

// The play scene's root layer. Numbered arrays are indexed from 1; index 0 is unused. The node
// pointers are owned by the scene graph (the canvas and the dabs also by the layer); they are
// public so tests can look at the stage, but the play script never uses them.
class PlayingView : public kit::Activity {
 public:
  PlayingView();
  static eng::Scene* createScene();

  // Keeps each sticker's close button at its size on screen and shows only the current one's.
  void update(float dt) override;
  bool onTouchBegan(eng::Touch* t) override;
  void onTouchMoved(eng::Touch* t) override;
  void onTouchEnded(eng::Touch* t) override;
  // Covered by the craft corner or replaced, the scene hands back single-finger input; shown
  // again, it switches several fingers back on if its sticker mode had them.
  void onEnter() override;
  void onExit() override;

  // Touch handler of the colour buttons and sticker thumbnails; acts on Ended only.
  void OnButtonClickSideTool(eng::Button* sender, eng::TouchPhase phase);
  // Adds a sticker of stickerNumber at its starting place; it becomes the current one.
  void CreateStiker();
  // Turns and resizes the sticker from the two touches' locations now and before.
  void tryBasicToolsGesturesMoved(eng::Sprite* sticker, eng::Touch* first, eng::Touch* second);
  // Draws the picture, its paint, its outline and the stickers (without close buttons) into
  // "SavedFileName.png"; false when the file could not be written.
  bool SavePhoto();

  // The sticker with this tag on the scene layer, or null.
  eng::Sprite* sticker(int tag) const;
  // Every sticker on the scene layer, in drawing order.
  std::vector<eng::Sprite*> stickers();

  // --- Stage ------------------------------------------------------------------------------
  eng::Sprite* background = nullptr;
  eng::Sprite* drawingBoard = nullptr;
  eng::Sprite* boardPicture = nullptr;
  eng::Sprite* boardBrush = nullptr;
  eng::Sprite* page = nullptr;
  eng::Sprite* ball = nullptr;
  eng::Sprite* ballShadow = nullptr;
  eng::Sprite* turtle = nullptr;
  std::array<eng::Sprite*, 2> turtleWheels{};
  eng::Layer* characterLayer = nullptr;
  eng::Sprite* boardArrow = nullptr;
  eng::Sprite* pageArrow = nullptr;
  eng::Sprite* blackOverlay = nullptr;
  eng::Layer* pictureChooser = nullptr;
  std::array<eng::Sprite*, play::kPictureCount + 1> pictureChoices{};

  // --- Paint panel ------------------------------------------------------------------------
  eng::Layer* paintLayer = nullptr;
  eng::Sprite* sizePanel = nullptr;
  std::array<eng::Sprite*, play::kSizeCount + 1> sizeDots{};
  eng::Sprite* toolPanel = nullptr;
  std::array<eng::Sprite*, play::kIconCount + 1> paintIcons{};
  eng::Sprite* listPanel = nullptr;
  std::array<eng::ScrollView*, play::kListCount + 1> itemLists{};
  std::array<eng::Button*, play::kColourCount + 1> brush1Buttons{};
  std::array<eng::Button*, play::kColourCount + 1> brush2Buttons{};
  std::array<eng::Button*, play::kStickerCount + 1> stickerThumbs{};
  eng::Sprite* paintPopup = nullptr;
  eng::Sprite* paintPopupBorder = nullptr;
  eng::Sprite* picture = nullptr;
  eng::Sprite* pictureOutline = nullptr;
  eng::ClippingNode* paintClip = nullptr;
  // Null once the painting is saved (the panel's pictures go then too).
  eng::Ptr<eng::RenderTexture> canvas;
  eng::Sprite* cameraButton = nullptr;
  // What SavePhoto draws into (made on the first save, never shown).
  eng::RenderTexture* photoTexture = nullptr;

  // --- State ------------------------------------------------------------------------------
  int paintMode = 0;  // 1 brush 1, 2 brush 2, 3 stickers; the eraser keeps the one before
  bool brushOn = false;
  bool eraserOn = false;
  int brushSize = 1;
  int colourIndex = 1;
  int pictureNumber = 0;
  int stickerNumber = 0;
  int nextStickerTag = play::kFirstStickerTag;
  int nextStickerZ = play::kFirstStickerZ;
  int heldSticker = 0;
  int currentSticker = 0;
  int touchCount = 0;
  // The touches holding the held sticker (at most two, each still down).
  std::vector<eng::Ptr<eng::Touch>> stickerTouches;
  float gestureAngle = 0, lastGestureAngle = 0;
  bool gestureRotating = false;
  // The dab sprites of the last painting move.
  std::vector<eng::Ptr<eng::Sprite>> dabs;
  bool multiTouchOn = false;

 private:
  void buildStage();
  void buildPaintPanel();
  void openPainting();
  void openCraft();
  void choosePicture(int n);
  void chooseTool(int i);
  void chooseSize(int d);
  void paintMove(eng::Touch* t);
  void stickerBegan(eng::Touch* t);
  void releaseSticker();
  void deleteBurst(eng::Vec2 at);
  // The z-order of a sticker brought to the front, renumbering the stickers below the overlay
  // first when the next one would reach it (brought, when given, is renumbered last).
  int frontZ(eng::Sprite* brought);
  void renumberStickers(eng::Sprite* brought);
  void takePhoto();
  void paintingSaved();
  void craftReturned();
  void completionTest();
  void setMultiTouch(bool on);
  bool paintOpen() const;
  bool isDown(const eng::Touch* t) const;

  std::vector<int> liveTouches_;
  bool multiTouchBeforeCover_ = false;
};

// The salon (level 3): new eyes and a face item from the scrolling item panel, a trimmer dragged
// over five hair tufts, and a hairstyle tinted by turning the colour wheel.
#pragma once

#include <array>

#include "activities/salon/salon_tables.h"
#include "engine/ui/button.h"
#include "kit/activity.h"

namespace eng {
class ParticleSystem;
class ScrollView;
class Sprite;
}  // namespace eng

// The salon's root layer. Arrays are indexed from 1 (tool, list, item or tuft number); index 0
// is unused. The node pointers are owned by the scene graph; they are public so tests can look
// at the stage, but the play script never uses them.
class SalonView : public kit::Activity {
 public:
  SalonView();
  static eng::Scene* createScene();

  // Touch handler of the tool buttons; acts on Ended only.
  void OnButtonClickBottomTool(eng::Button* sender, eng::TouchPhase phase);
  // Touch handler of the item thumbnails; acts on Ended only.
  void OnButtonClickSideTool(eng::Button* sender, eng::TouchPhase phase);
  // Points the arrow: n = 1 at the tool strip, n = 2 at the first tuft still there.
  void showHint(int n);
  // Snaps the wheel to its 15-degree stop and tints the hairstyle with that stop's colour.
  void WheelgetRotation();

  bool onTouchBegan(eng::Touch* t) override;
  void onTouchMoved(eng::Touch* t) override;
  void onTouchEnded(eng::Touch* t) override;

  // --- Stage ------------------------------------------------------------------------------
  eng::Sprite* background = nullptr;
  eng::Sprite* colourWheel = nullptr;
  eng::Sprite* colourSelector = nullptr;
  eng::ScrollView* toolStrip = nullptr;
  std::array<eng::Button*, salon::kToolCount + 1> toolButtons{};
  std::array<eng::Sprite*, salon::kToolCount + 1> toolIcons{};
  eng::Sprite* itemPanel = nullptr;
  std::array<eng::ScrollView*, salon::kListCount + 1> itemLists{};
  std::array<std::array<eng::Button*, salon::kItemCount + 1>, salon::kListCount + 1> itemThumbs{};
  eng::Button* panelDoneButton = nullptr;
  eng::Layer* characterLayer = nullptr;
  std::array<eng::Sprite*, salon::kPartCount> parts{};
  eng::Sprite* eyeBall = nullptr;
  eng::Sprite* wornItem = nullptr;
  eng::Sprite* hairStyle = nullptr;
  eng::Sprite* hairOverlay = nullptr;
  std::array<eng::Sprite*, salon::kTuftCount + 1> hairTufts{};
  std::array<eng::ParticleSystem*, salon::kTuftCount + 1> trimSparks{};
  eng::Sprite* trimmer = nullptr;
  eng::Sprite* trimmerTip = nullptr;

  // --- State ------------------------------------------------------------------------------
  int currentTool = 0;
  std::array<bool, salon::kToolCount + 1> toolDone{};
  bool salonCompleted = false;
  int trimmedCount = 0;
  bool trimmerHeld = false;
  // The looping buzz of the held trimmer (0 when silent).
  unsigned trimmerSoundId() const { return loopId(); }
  bool wheelDragging = false;
  float wheelLastAngle = 0;
  std::array<eng::Color3B, salon::kWheelStops> wheelColours{};

 private:
  void buildStrip();
  void buildPanel();
  void buildPuppy();

  void resetToolImages();
  void selectTool(int k);
  // Stops the given tool buttons' actions and rests each at its place in the strip.
  void settleTools(int first, int last);
  void hideLists(int first, int last);
  void openPanel(int list);
  void takeTrimmer();
  void openHairstyles();
  void closeHairstyles();
  void chooseItem(int list, int j);
  void landItem(int tool, int j);
  void completionTest();

  float touchAngle(eng::Vec2 p) const;
  void trimAt();
  void trimmingFinished();
  void releaseTrimmer();
};

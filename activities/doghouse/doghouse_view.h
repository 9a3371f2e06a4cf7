// The dog house (level 5): throw the rubbish into the dustbin, wash the house with the water pipe,
// wipe the stains with the towel, repair the broken board, then decorate the house from four
// lists, one tool after the other.
#pragma once

#include <array>
#include <functional>
#include <span>

#include "activities/doghouse/doghouse_tables.h"
#include "engine/ui/button.h"
#include "kit/activity.h"
#include "kit/tool_tray.h"

namespace eng {
class ParticleSystem;
class ScrollView;
class Sprite;
}  // namespace eng

// The dog house's root layer. Arrays are indexed from 1 (piece, spot or list number); index 0 is
// unused. The tool buttons are the tray's, numbered by step. The node pointers are owned by the
// scene graph; they are public so tests can look at the stage, but the play script never uses
// them.
class DogHouseView : public kit::Activity {
 public:
  DogHouseView();
  static eng::Scene* createScene();

  // Touch handler of the decoration thumbnails; acts on Ended only.
  void OnButtonClickSideTool(eng::Button* sender, eng::TouchPhase phase);
  // Points the hint at the next target of a step: 0 the next piece of rubbish (a hand gliding
  // to the bin), 1 the next spot to wash, 2 the next stain to wipe, 3 the first repair spot;
  // other n do nothing.
  void ShowHint(int n);
  // Progress within the current step: pieces thrown, spots washed or wiped, spots repaired.
  int stepCount() const { return steps.counter; }

  // --- Stage ------------------------------------------------------------------------------
  eng::Sprite* backdrop = nullptr;
  eng::Sprite* tree = nullptr;
  eng::Sprite* background = nullptr;
  std::array<eng::Sprite*, doghouse::kListCount + 1> decorations{};
  std::array<eng::Sprite*, doghouse::kRubbishCount + 1> rubbish{};
  std::array<eng::Sprite*, doghouse::kDirtCount + 1> dirtSpots{};
  eng::Sprite* houseVel = nullptr;
  std::array<eng::Sprite*, doghouse::kRepairSpotCount + 1> tool3Spots{};
  kit::ToolTray tray;
  eng::Sprite* dustbinBack = nullptr;
  eng::Sprite* dustbinFront = nullptr;
  eng::Sprite* pipe = nullptr;
  eng::Sprite* towel = nullptr;
  eng::Sprite* tool3 = nullptr;
  eng::ParticleSystem* water = nullptr;
  std::array<eng::Sprite*, 3> splashes{};
  eng::Sprite* toolHitBox = nullptr;
  eng::Sprite* itemPanel = nullptr;
  std::array<eng::ScrollView*, doghouse::kListCount + 1> itemLists{};
  std::array<std::array<eng::Button*, doghouse::kThumbCount + 1>, doghouse::kListCount + 1>
      itemThumbs{};
  eng::Button* panelDoneButton = nullptr;

  // --- State ------------------------------------------------------------------------------
  int heldRubbish = 0;
  bool rubbishHeld = false;
  bool pipeHeld = false;
  bool towelHeld = false;
  bool tool3Held = false;
  bool splashesShown = false;
  int currentList = 0;

 private:
  void buildStage();
  void buildPanel();
  void buildTools();

  // Every touch: the usable tool button under the finger is chosen.
  void chooseToolAt(eng::Vec2 p);
  void chooseTool(int step);
  void comeToRest(eng::Sprite* tool, int number);

  // The steps' touches.
  void rubbishDown(eng::Vec2 p);
  void rubbishMoved(eng::Vec2 p);
  void rubbishUp(eng::Vec2 p);
  void washDown(eng::Vec2 p);
  void washMoved(eng::Vec2 p);
  void washUp(eng::Vec2 p);
  void wipeDown(eng::Vec2 p);
  void wipeMoved(eng::Vec2 p);
  void wipeUp(eng::Vec2 p);
  void repairDown(eng::Vec2 p);
  void repairMoved(eng::Vec2 p);
  void repairUp(eng::Vec2 p);
  bool grabbed(const eng::Sprite* tool, eng::Vec2 p) const;
  // One move of the water or the towel: every dirt spot under the tool's box and above `above`
  // is lowered by 4 (onContact runs after each); one that goes below `above` is finished (set to
  // `finished`), counted and the arrow moves on (ShowHint(hintOf)).
  void lowerSpots(int above, uint8_t finished, int hintOf,
                  const std::function<void()>& onContact = {});
  void releaseTool(eng::Sprite* tool, int number, bool& held);

  // The decoration panel.
  void openList(int list);
  void landDecoration(int list, int item);
  void confirmList();
  int listOf(const eng::Button* thumb) const;

  // The end of each step.
  void finishStep(int step);
  void rubbishDone();
  void washDone();
  void wipeDone();
  void repairDone();
  void decorationDone();

  static std::span<const kit::Step<DogHouseView>> stepTable();
  kit::Steps<DogHouseView> steps{*this, stepTable()};
};

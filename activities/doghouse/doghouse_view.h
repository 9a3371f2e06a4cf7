// The dog house (level 5): throw the rubbish into the dustbin, wash the house with the water pipe,
// wipe the stains with the towel, repair the broken board, then decorate the house from four
// lists, one tool after the other.
#pragma once

#include <array>

#include "activities/doghouse/doghouse_tables.h"
#include "engine/ui/button.h"
#include "kit/activity_layer.h"

namespace eng {
class ParticleSystem;
class ScrollView;
class Sprite;
}  // namespace eng

// The dog house's root layer. Arrays are indexed from 1 (step, piece, spot or list number);
// index 0 is unused. The node pointers are owned by the scene graph; they are public so tests can
// look at the stage, but the play script never uses them.
class DogHouseView : public ActivityLayer {
 public:
  DogHouseView();
  ~DogHouseView() override;
  static eng::Scene* createScene();

  bool onTouchBegan(eng::Touch* t) override;
  void onTouchMoved(eng::Touch* t) override;
  void onTouchEnded(eng::Touch* t) override;
  // Leaving the scene stops the running water.
  void onExit() override;

  // Touch handler of the decoration thumbnails; acts on Ended only.
  void OnButtonClickSideTool(eng::Button* sender, eng::TouchPhase phase);
  // Points the hint at the next target of a step: 0 rubbish, 1 dirt to wash, 2 stains to wipe,
  // 3 the first repair spot; other n do nothing.
  void ShowHint(int n);

  // --- Stage ------------------------------------------------------------------------------
  eng::Sprite* backdrop = nullptr;
  eng::Sprite* tree = nullptr;
  eng::Sprite* background = nullptr;
  std::array<eng::Sprite*, doghouse::kListCount + 1> decorations{};
  std::array<eng::Sprite*, doghouse::kRubbishCount + 1> rubbish{};
  std::array<eng::Sprite*, doghouse::kDirtCount + 1> dirtSpots{};
  eng::Sprite* houseVel = nullptr;
  std::array<eng::Sprite*, doghouse::kRepairSpotCount + 1> tool3Spots{};
  std::array<eng::Sprite*, doghouse::kStepCount + 1> toolButtons{};
  std::array<eng::Sprite*, doghouse::kStepCount + 1> doneSigns{};
  std::array<eng::Sprite*, doghouse::kStepCount + 1> toolIcons{};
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
  int stepCount = 0;
  int heldRubbish = 0;
  bool rubbishHeld = false;
  bool pipeHeld = false;
  bool towelHeld = false;
  bool tool3Held = false;
  unsigned showerSoundId = 0;
  bool splashesShown = false;
  int currentList = 0;

 private:
  void buildStage();
  void buildToolButtons();
  void buildTools();
  void buildPanel();

  // Tool buttons.
  void arrowAtSlot(int slot);
  void tick(int step);
  void shrinkAway(int step, float delay);
  void bringIn(int step, float delay, bool arrow);
  void chooseTool(int step);
  void comeToRest(eng::Sprite* tool, int number);
  eng::Action* toolPulse() const;
  eng::Action* pipeBreathe() const;

  // Touches.
  void grabRubbish();
  void grabTool();
  void dragRubbish();
  void washWithPipe();
  void wipeWithTowel();
  void repairWithTool();
  void releaseHeld();
  void stopShower();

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
};

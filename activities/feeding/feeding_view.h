// The feeding activity (level 2): in the kitchen the child chooses a bowl, chooses and feeds a
// treat, chooses a food, pours it into the bowl and feeds three spoonfuls, bakes a cake in the
// cake corner and feeds it, and lets the puppy drink a juice.
#pragma once

#include <array>
#include <span>

#include "activities/feeding/feeding_tables.h"
#include "kit/activity.h"
#include "kit/steps.h"
#include "kit/tool_tray.h"

#include "engine/ui/button.h"

namespace eng {
class ParticleSystem;
class ProgressTimer;
class ScrollView;
class Sprite;
}  // namespace eng

class CakeView;

// The kitchen's root layer. Arrays are indexed from 1 (list or item number). The node pointers
// are owned by the scene graph; they are public so tests can look at the stage, but the play
// script never uses them.
class EatingView : public kit::Activity {
 public:
  EatingView();
  static eng::Scene* createScene();

  // Touch handler of every item thumbnail; acts on Ended only.
  void OnButtonClickSideTool(eng::Button* sender, eng::TouchPhase phase);
  // The side panel's done button.
  void panelDone();
  // Points the arrow at the button of tool n (1..5; other n do nothing).
  void ToolHint(int n);

  // Lays the cake corner over the kitchen (what tapping the cake tool does); the plate and its
  // cake show underneath 1.5 s later.
  void openCakeCorner();
  // The cake corner while it is open (null before it opens and once it has gone).
  CakeView* cakeCorner() const;
  // Under the cake corner the kitchen still hears each touch end and writes its log line.
  void onTouchEnded(eng::Touch* t) override;

  // --- Stage ------------------------------------------------------------------------------
  kit::ToolTray tray;
  eng::Sprite* background = nullptr;
  eng::Layer* characterLayer = nullptr;
  eng::Sprite* sidePanel = nullptr;
  std::array<eng::ScrollView*, feeding::kListCount + 1> itemLists{};
  std::array<std::array<eng::Button*, feeding::kItemCount + 1>, feeding::kListCount + 1>
      itemThumbs{};
  eng::Button* doneButton = nullptr;
  eng::Sprite* bowl = nullptr;
  eng::Sprite* bowlFront = nullptr;
  eng::Sprite* treat = nullptr;
  eng::Sprite* foodPack = nullptr;
  eng::Sprite* juiceGlass = nullptr;
  eng::Sprite* bowlFood = nullptr;
  eng::Sprite* mouthTarget = nullptr;
  eng::Sprite* bowlTarget = nullptr;
  eng::Sprite* foodAnim = nullptr;
  eng::Sprite* cakePlate = nullptr;
  eng::Sprite* plateCake = nullptr;
  eng::ParticleSystem* foodDrop1 = nullptr;
  eng::ParticleSystem* foodDrop2 = nullptr;
  eng::Sprite* spoon = nullptr;
  eng::Sprite* spoonLoad = nullptr;
  eng::Layer* juiceLayer = nullptr;
  eng::ProgressTimer* juiceLevel = nullptr;

  // --- State ------------------------------------------------------------------------------
  int currentTool = 0;
  int chosenFood = 0;
  int spoonfuls = 0;
  bool draggingTreat = false;
  bool draggingFoodPack = false;
  bool draggingSpoon = false;
  bool draggingJuice = false;
  bool draggingCake = false;

 private:
  void buildStage();
  void buildPanel();
  void buildStageObjects();

  // Steps: every step's touch-began first lets a tool button be tapped.
  void toolDown(eng::Vec2 p);
  void treatDown(eng::Vec2 p);
  void treatMoved(eng::Vec2 p);
  void treatUp(eng::Vec2 p);
  void treatEaten();
  void foodDown(eng::Vec2 p);
  void foodMoved(eng::Vec2 p);
  void foodUp(eng::Vec2 p);
  void foodStepOver();
  void cakeDown(eng::Vec2 p);
  void cakeMoved(eng::Vec2 p);
  void cakeUp(eng::Vec2 p);
  void cakeEaten();
  void juiceDown(eng::Vec2 p);
  void juiceMoved(eng::Vec2 p);
  void juiceUp(eng::Vec2 p);
  void juiceDrunk();
  void bowlChosen();
  static std::span<const kit::Step<EatingView>> stepTable();
  kit::Steps<EatingView> steps{*this, stepTable()};

  void pressTool(int n);
  void placeItem(int tool, int j);
  bool takes(eng::Sprite* s, eng::Vec2 p, bool mustShow) const;
  void pourFood();
  void feedSpoonful();
  void feedCake();
  void drinkJuice();
};

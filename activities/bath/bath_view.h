// The bath (level 0): soap, sponge and rinse the puppy, pop the germs, choose a toy, pour and rub
// the shampoo, rinse again, lift the puppy out, towel and blow-dry it.
#pragma once

#include <array>
#include <span>

#include "activities/bath/bath_tables.h"
#include "kit/activity.h"
#include "kit/progress_meter.h"
#include "kit/rub_targets.h"
#include "kit/steps.h"
#include "kit/tool_tray.h"

namespace eng {
class Button;
class NodeGrid;
class ParticleSystem;
class Sprite;
}  // namespace eng

// The bath's root layer. Arrays are indexed from 1 (target or item number); index 0 is unused.
// The node pointers are owned by the scene graph; they are public so tests can look at the
// stage, but the play script never uses them.
class BathView : public kit::Activity {
 public:
  BathView();
  static eng::Scene* createScene();

  // Spawns one bubble rising from the tub.
  void BubbleGenrate();
  // Points the arrow at tool n's slot (n = 1..8; other n do nothing).
  void ToolHint(int n);
  // The hand hint shown while tool n is taken.
  void ShowHint(int n);
  // Taps the hand on the first germ still alive.
  void GermsGint();
  // A germ's button was clicked.
  void germClicked(int g);
  // The toy panel's done button was clicked.
  void toyPanelDone();

  // --- Stage ------------------------------------------------------------------------------
  eng::Sprite* background = nullptr;
  eng::Sprite* tubBack = nullptr;
  eng::Sprite* tubFront = nullptr;
  eng::NodeGrid* waterGrid = nullptr;  // null once the puppy has left the tub
  eng::Sprite* tubWater = nullptr;
  std::array<eng::Sprite*, 3> waterToys{};
  eng::Sprite* puppy = nullptr;
  eng::Sprite* shampooBlob = nullptr;
  std::array<eng::Sprite*, 9> dirtSpots{};
  std::array<eng::Sprite*, 8> soapBubbles{};
  std::array<eng::Sprite*, 8> spongeBubbles{};
  std::array<eng::Sprite*, 9> shampooBubbles{};
  std::array<eng::Sprite*, 7> bodySplashes{};
  std::array<eng::ParticleSystem*, 3> showerSprays{};
  eng::ParticleSystem* soapFoam = nullptr;
  eng::ParticleSystem* dryerAir = nullptr;
  eng::Sprite* contactProbe = nullptr;
  std::array<eng::Sprite*, 4> shampooDrops{};
  eng::Sprite* toyPanel = nullptr;
  std::array<eng::Sprite*, 4> panelToys{};
  eng::Button* panelDoneButton = nullptr;
  eng::Layer* dryLayer = nullptr;
  eng::Sprite* dryBody = nullptr;
  eng::Sprite* dryFace = nullptr;
  std::array<eng::Sprite*, 7> waterDrops{};
  std::array<eng::Sprite*, 6> furTufts{};
  eng::Layer* germsLayer = nullptr;
  eng::Button* germsBlocker = nullptr;
  eng::Sprite* germsPopup = nullptr;
  std::array<eng::Button*, 4> germButtons{};
  std::array<eng::ParticleSystem*, 4> germBursts{};

  // --- Kit parts --------------------------------------------------------------------------
  // The tool column (buttons, icons, done badges and the tools in the hand: the shower heads
  // are tools 3 and 6's held pictures).
  kit::ToolTray tray;
  kit::ProgressMeter meter;
  static std::span<const kit::Step<BathView>> stepTable();
  // Its counter counts the popped germs and the dryer's contacts.
  kit::Steps<BathView> steps{*this, stepTable()};
  // The rubs of the steps, in order.
  kit::RubTargets soapRub, spongeRub, firstRinse, shampooRub, secondRinse, towelRub;

  // --- State ------------------------------------------------------------------------------
  // The shower whose head the finger holds (kFirstShower, kSecondShower or 0).
  int headInHand = 0;
  bool blobRubActive = false;
  // The meter shows at a tool's first press only.
  std::array<bool, bath::kToolCount + 1> progressShown{};
  eng::Vec2 touchInPanel;
  eng::Vec2 touchInPuppy;
  std::array<eng::Vec2, 4> germPositions = bath::kGermPositions;

 private:
  void buildStage();
  void buildTools();
  void buildGerms();
  void buildPanelAndDryLayer();

  void showProgress(int t);
  // One contact of a rub: the hand goes, the meter grows, the tool's rub sound plays.
  void rubContact(int t);
  void slideOut(int t, float delay, float seconds);

  // Touch handling shared by the steps.
  void pressTool(int t);
  // A hand-held tool: pressed at p when its button is usable there.
  void pressHandTool(int t, eng::Vec2 p);
  void dragTool(int t, eng::Vec2 p);
  // The held tool follows the finger and rubs its targets with its own position.
  void rubHeld(int t, kit::RubTargets& targets, eng::Vec2 p);
  // Lifted: back on its button, the arrow at it again.
  void returnTool(int t);
  void releaseHandTool(int t);
  // A shower: its button pressed, or its head grabbed, at p.
  void pressShower(int t, eng::Vec2 p);
  void grabHead(int t);
  void moveHead(int t, eng::Vec2 p);
  void releaseHead(int t);
  // A finished shower's head leaves the stage for good.
  void leaveWithHead(int t);
  // The water lands this far below the finger.
  void rinse(int t, kit::RubTargets& targets, eng::Vec2 p);
  void dryerContact(eng::Vec2 p);
  bool toyPanelOpen() const;
  bool germsPopupOpen() const;

  // The steps' touch handlers, in step order.
  void soapDown(eng::Vec2 p);
  void soapMoved(eng::Vec2 p);
  void soapUp(eng::Vec2 p);
  void spongeDown(eng::Vec2 p);
  void spongeMoved(eng::Vec2 p);
  void spongeUp(eng::Vec2 p);
  void firstRinseDown(eng::Vec2 p);
  void firstRinseMoved(eng::Vec2 p);
  void firstRinseUp(eng::Vec2 p);
  void germsDown(eng::Vec2 p);
  void toysDown(eng::Vec2 p);
  void shampooDown(eng::Vec2 p);
  void shampooMoved(eng::Vec2 p);
  void shampooUp(eng::Vec2 p);
  void secondRinseDown(eng::Vec2 p);
  void secondRinseMoved(eng::Vec2 p);
  void secondRinseUp(eng::Vec2 p);
  void puppyDown(eng::Vec2 p);
  void towelDown(eng::Vec2 p);
  void towelMoved(eng::Vec2 p);
  void towelUp(eng::Vec2 p);
  void dryerDown(eng::Vec2 p);
  void dryerMoved(eng::Vec2 p);
  void dryerUp(eng::Vec2 p);

  // The steps' endings.
  // A hand-held tool's step ends: the tool goes back, its done sign spins, then `next` is usable.
  void handToolFinished(int t, int next);
  // A shower's step ends: its head leaves, its slot shows the icon again and its done sign spins.
  void showerDone(int t);
  // A drying tool's step ends: it is put away and a burst shows over the puppy.
  void dryingToolDone(int t);
  void soapFinished();
  void spongeFinished();
  void firstRinseFinished();
  void germsFinished();
  void toysFinished();
  void shampooFinished();
  void secondRinseFinished();
  void leaveTub();
  void towelFinished();
  void dryerFinished();

  void openGermsPopup();
  void openToyPanel();
  void chooseToy(int k);
  void pourShampoo();
};

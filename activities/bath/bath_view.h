// The bath (level 0): soap, sponge and rinse the puppy, pop the germs, choose a toy, pour and rub
// the shampoo, rinse again, lift the puppy out, towel and blow-dry it.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "activities/bath/bath_tables.h"
#include "kit/activity_layer.h"

namespace eng {
class Button;
class NodeGrid;
class ParticleSystem;
class ProgressTimer;
class Sprite;
}  // namespace eng

// The bath's root layer. Arrays are indexed from 1 (tool, target or item number); index 0 is
// unused. The node pointers are owned by the scene graph; they are public so tests can look at
// the stage, but the play script never uses them.
class BathView : public ActivityLayer {
 public:
  BathView();
  ~BathView() override;
  static eng::Scene* createScene();

  bool onTouchBegan(eng::Touch* t) override;
  void onTouchMoved(eng::Touch* t) override;
  void onTouchEnded(eng::Touch* t) override;
  // A touch taken away (by the host or a scene change) finishes the held tool like a release.
  void onTouchCancelled(eng::Touch* t) override;
  // Leaving the scene stops the looping shower or dryer sound it started.
  void onExit() override;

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
  std::array<eng::Sprite*, bath::kToolCount + 1> toolButtons{};
  std::array<eng::Sprite*, bath::kToolCount + 1> toolIcons{};
  std::array<eng::Sprite*, bath::kToolCount + 1> doneSigns{};
  std::array<eng::Sprite*, bath::kToolCount + 1> toolSprites{};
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
  eng::Sprite* progressBack = nullptr;
  eng::ProgressTimer* progressBar = nullptr;
  eng::Sprite* progressStar = nullptr;
  eng::Layer* germsLayer = nullptr;
  eng::Button* germsBlocker = nullptr;
  eng::Sprite* germsPopup = nullptr;
  std::array<eng::Button*, 4> germButtons{};
  std::array<eng::ParticleSystem*, 4> germBursts{};

  // --- State ------------------------------------------------------------------------------
  int currentTool = 0;
  std::array<bool, bath::kToolCount + 1> toolActive{};
  bool blobRubActive = false;
  std::array<bool, bath::kToolCount + 1> progressShown{};
  int stepCounter = 0;
  unsigned loopSoundId = 0;
  eng::Vec2 touchInPanel;
  eng::Vec2 touchInPuppy;
  std::array<eng::Vec2, 4> germPositions = bath::kGermPositions;

 private:
  void buildStage();
  void buildTools();
  void buildGerms();
  void buildPanelAndDryLayer();

  // Tool procedures.
  void showProgress();
  void resetProgress();
  void advanceProgress(float percent, float starDx);
  void fillProgress();
  void putBack(int t);
  void retire(int t);
  void enable(int t);
  void doneSignSpin(int t, std::function<void()> then = {});
  void slideIn(int t, float delay, std::function<void()> then = {});
  void slideOut(int t, float delay, float seconds, std::function<void()> then = {});
  void arrowAtSlot(int slot);

  // Sounds: a throttled rub sound, and the one looping effect the scene may hold.
  void rubSound(int tool);
  void startLoop(const std::string& file);
  void stopLoop();

  // Touch handling.
  eng::Vec2 toLayer(eng::Touch* t) const;
  void pressTool(int t);
  void grabHead(int t);
  // The dragged tools follow the finger.
  void dragTool();
  void moveHead(int t);
  // A finished shower's head leaves the stage for good.
  void leaveWithHead(int t);
  enum class Rub { Raise, Wash };
  // One move's contact of point with the targets; returns true when it finished the step.
  template <size_t N>
  bool rub(const std::array<eng::Sprite*, N>& targets, eng::Vec2 point, Rub direction, int tool);
  void dryerContact();
  bool toyPanelOpen() const;
  bool germsPopupOpen() const;

  // Steps and their ends.
  // A hand-held tool's step ends: the tool goes back, its done sign spins, then `next` is usable.
  void handToolFinished(int t, int next);
  // A shower's step ends: its head leaves, its slot shows the icon again and its done sign spins.
  void showerDone(int t);
  // A drying tool's step ends: it is put away and a burst shows over the puppy.
  void dryingToolDone(int t);
  void soapFinished();
  void spongeFinished();
  void firstRinseFinished();
  void openGermsPopup();
  void openToyPanel();
  void chooseToy(int k);
  void pourShampoo();
  void shampooFinished();
  void secondRinseFinished();
  void leaveTub();
  void towelFinished();
  void dryerFinished();
  void stepFinished(int tool);
};

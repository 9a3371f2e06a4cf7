// The surgery (level 7, the last activity): give a medicine, hold the breathing mask on, give
// the injection, wipe the eye, drop eye drops into both red eyes, scan the puppy with the X-ray
// scanner and put the five bone pieces onto the skeleton.
#pragma once

#include <array>
#include <functional>

#include "activities/surgery/surgery_tables.h"
#include "kit/activity_layer.h"

namespace eng {
class ClippingNode;
class ProgressTimer;
class Sprite;
}  // namespace eng

// The surgery's root layer. Arrays are indexed from 1 (tool, medicine, eye, spot or bone
// number); index 0 is unused. The node pointers are owned by the scene graph; they are public so
// tests can look at the stage, but the play script never uses them.
class SurgeryView : public ActivityLayer {
 public:
  SurgeryView();
  ~SurgeryView() override;
  static eng::Scene* createScene();

  bool onTouchBegan(eng::Touch* t) override;
  void onTouchMoved(eng::Touch* t) override;
  void onTouchEnded(eng::Touch* t) override;

  // Points the arrow at tool n's slot (n = 1..6; other n do nothing).
  void ToolHint(int n);
  // Points the arrow at tool n's target on the puppy (n = 2..6; other n do nothing).
  void ShowHint(int n);

  // --- Stage ------------------------------------------------------------------------------
  eng::Sprite* background = nullptr;
  eng::Layer* characterLayer = nullptr;
  std::array<eng::Sprite*, surgery::kEyeCount + 1> redEyes{};
  eng::Sprite* redHead = nullptr;
  std::array<eng::Sprite*, surgery::kDirtCount + 1> eyeDirt{};
  eng::ClippingNode* xrayClip = nullptr;
  eng::Sprite* xrayImage = nullptr;
  eng::Sprite* lips = nullptr;
  std::array<eng::Sprite*, surgery::kToolCount + 1> toolButtons{};
  std::array<eng::Sprite*, surgery::kToolCount + 1> toolIcons{};
  std::array<eng::Sprite*, surgery::kToolCount + 1> doneSigns{};
  std::array<eng::Sprite*, surgery::kToolCount + 1> toolSprites{};  // [1] unused
  eng::Sprite* maskGaugeBack = nullptr;
  eng::ProgressTimer* maskGauge = nullptr;
  eng::Sprite* syringeFill = nullptr;
  eng::Sprite* syringePlunger = nullptr;
  eng::Sprite* scannerWindow = nullptr;
  eng::Sprite* medicinePanel = nullptr;
  std::array<eng::Sprite*, surgery::kMedicineCount + 1> medicines{};
  std::array<eng::Sprite*, surgery::kMedicineCount + 1> medicineDrags{};
  eng::Sprite* toolHitBox = nullptr;
  eng::Sprite* toolHitBox2 = nullptr;
  eng::Sprite* mouthTarget = nullptr;
  eng::Sprite* chestTarget = nullptr;
  std::array<eng::Sprite*, surgery::kDropCount + 1> eyeDrops{};
  eng::Layer* boneLayer = nullptr;
  eng::Sprite* blackOverlay = nullptr;
  eng::Sprite* bonePanel = nullptr;
  eng::Sprite* bonePopup = nullptr;
  eng::Sprite* skeleton = nullptr;
  std::array<eng::Sprite*, surgery::kBoneCount + 1> boneThumbs{};
  std::array<eng::Sprite*, surgery::kBoneCount + 1> placedBones{};

  // --- State ------------------------------------------------------------------------------
  bool medicineHeld = false, maskHeld = false, syringeHeld = false, towelHeld = false,
       dropsHeld = false, scannerHeld = false, boneHeld = false;
  int chosenMedicine = 0;
  int chosenBone = 0;
  int stepCounter = 0;

  // Whether the medicine panel is open (a collapsed panel has a zero scale on an axis).
  bool medicinePanelOpen() const;

 private:
  void buildStage();
  void buildCharacter();
  void buildTools();
  void buildBonePuzzle();

  // Button looks and state.
  void idleLook(int n);
  void inUseLook(int n);
  void popDoneSign(int n, std::function<void()> then = {});
  bool usable(int n) const;
  void slideIn(int n, std::function<void()> then = {});
  void shrinkAway(int n, float delay);
  void toolSetChange();

  // Touch began.
  void pressTool(int n);
  void pickMedicine(int i);
  void pickBone(int i);
  // Touch moved, one per held thing.
  void moveMedicine();
  void moveMask();
  void moveSyringe();
  void moveTowel();
  void moveDrops();
  void moveScanner();
  void moveBone();
  // The tool in hand follows the finger; its hit box goes with it.
  void carry(int n);
  // A tool let go short of its target goes back into its button.
  void putBack(int n);

  // Procedures.
  void giveMedicine();
  void maskOn();
  void inject();
  void towelRubSound();
  void dropsInto(int eye);
  void scan();
  void openBonePuzzle();
  void placeBone(int i);
  void completion();

  bool* heldFlag(int n);
};

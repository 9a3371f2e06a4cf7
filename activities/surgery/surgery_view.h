// The surgery (level 7, the last activity): give a medicine, hold the breathing mask on, give
// the injection, wipe the eye, drop eye drops into both red eyes, scan the puppy with the X-ray
// scanner and put the five bone pieces onto the skeleton.
#pragma once

#include <array>
#include <span>

#include "activities/surgery/surgery_tables.h"
#include "kit/activity.h"
#include "kit/steps.h"
#include "kit/tool_tray.h"

namespace eng {
class ClippingNode;
class ProgressTimer;
class Sprite;
}  // namespace eng

// The surgery's root layer. Arrays are indexed from 1 (medicine, eye, spot, drop or bone
// number); index 0 is unused. The tool buttons, their icons, badges and the tools in the hand
// belong to the tray (tool n's button is tray.button(n)). The node pointers are owned by the
// scene graph; they are public so tests can look at the stage, but the play script never uses
// them.
class SurgeryView : public kit::Activity {
 public:
  SurgeryView();
  static eng::Scene* createScene();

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
  kit::ToolTray tray;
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
  // What the current touch drags.
  bool medicineHeld = false, maskHeld = false, syringeHeld = false, towelHeld = false,
       dropsHeld = false, scannerHeld = false, boneHeld = false;
  int chosenMedicine = 0;
  int chosenBone = 0;

  // Whether the medicine panel is open (a collapsed panel has a zero scale on an axis).
  bool medicinePanelOpen() const;

  // The steps in order: "medicine", "breathing mask", "injection", "towel", "eye drops",
  // "x-ray scan", "bone puzzle". steps.counter counts the finished targets of the current step
  // (wiped spots, treated eyes, placed bones).
  static std::span<const kit::Step<SurgeryView>> stepTable();
  kit::Steps<SurgeryView> steps{*this, stepTable()};

 private:
  void buildCharacter();
  void buildTools();
  void buildBonePuzzle();

  // The look of a button whose tool is back in it.
  void idleLook(int n);
  bool* heldFlag(int n);
  // The tool whose flag is set, or 0.
  int heldTool() const;

  // Touch handlers of the steps.
  void pressAt(eng::Vec2 p);
  void medicineBegan(eng::Vec2 p);
  void medicineMoved(eng::Vec2 p);
  void medicineEnded(eng::Vec2 p);
  void maskMoved(eng::Vec2 p);
  void syringeMoved(eng::Vec2 p);
  void towelMoved(eng::Vec2 p);
  void dropsMoved(eng::Vec2 p);
  void scannerMoved(eng::Vec2 p);
  void toolEnded(eng::Vec2 p);
  void boneBegan(eng::Vec2 p);
  void boneMoved(eng::Vec2 p);
  void boneEnded(eng::Vec2 p);

  // The tool in hand follows the finger; its hit box goes with it.
  void carry(int n, eng::Vec2 p);
  // Procedures, and the endings of the steps.
  void giveMedicine();
  void medicineDone();
  void maskOn();
  void maskDone();
  void inject();
  void injectionDone();
  void dropsInto(int eye);
  void dropsDone();
  void scan();
  void openBonePuzzle();
  void placeBone(int i);
  void bonesDone();
  void completion();
};

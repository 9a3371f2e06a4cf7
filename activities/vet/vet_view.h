// The vet check-up (level 4): pluck thorns and dirt, rub the fur clean, drop medicine into the
// eyes, clip the nails, spray and bandage the wounds, take the temperature, listen to the heart,
// give a medicine and an injection.
#pragma once

#include <array>
#include <span>

#include "activities/vet/vet_tables.h"
#include "kit/activity.h"
#include "kit/steps.h"
#include "kit/tool_tray.h"

namespace eng {
class ProgressTimer;
class Sprite;
}  // namespace eng

// The check-up's root layer. Arrays are indexed from 1 (tool or target number); index 0 is
// unused. The node pointers are owned by the scene graph; they are public so tests can look at
// the stage, but the play script never uses them.
class CareView : public kit::Activity {
 public:
  CareView();
  static eng::Scene* createScene();

  // While the stage plays a treatment it takes no new input: a finger already down comes back
  // into play when the quiet time is over.
  void onTouchMoved(eng::Touch* t) override;
  // A touch taken away releases whatever is held, whichever tool it is.
  void onTouchCancelled(eng::Touch* t) override;

  // Points the arrow at the slot of tool n (1..10; other n do nothing).
  void ToolHint(int n);
  // Points the arrow at where tool n (or 11: the next nail, 12: the next sprayed wound) is
  // used next; does nothing when nothing is left there.
  void ShowHint(int n);

  // Whether a side panel or popup is open: both of its scale factors above 0 (a collapsed
  // panel keeps its horizontal scale of 1).
  static bool panelOpen(const eng::Node* panel);

  // --- Steps and the tool column ----------------------------------------------------------
  static std::span<const kit::Step<CareView>> stepTable();
  kit::Steps<CareView> steps{*this, stepTable()};
  kit::ToolTray tools;

  // --- Stage ------------------------------------------------------------------------------
  eng::Sprite* background = nullptr;
  eng::Layer* characterLayer = nullptr;
  std::array<eng::Sprite*, 3> redEyes{};
  eng::Sprite* redHead = nullptr;
  eng::Sprite* feverMark = nullptr;
  std::array<eng::Sprite*, 5> redDots{};
  std::array<eng::Sprite*, vet::kItemCount + 1> bodyItems{};
  std::array<eng::Sprite*, 3> towelDirt{};
  std::array<eng::Sprite*, 5> bodyBandages{};
  // The tray's nodes, by tool number.
  std::array<eng::Sprite*, vet::kToolCount + 1> toolButtons{};
  std::array<eng::Sprite*, vet::kToolCount + 1> toolIcons{};
  std::array<eng::Sprite*, vet::kToolCount + 1> doneSigns{};
  std::array<eng::Sprite*, vet::kToolCount + 1> toolSprites{};
  eng::Sprite* tray = nullptr;
  std::array<eng::Sprite*, vet::kItemCount + 1> trayItems{};
  eng::Sprite* towelThumb = nullptr;
  std::array<eng::Sprite*, 3> eyeTargets{};
  std::array<eng::Sprite*, 7> eyeDrops{};
  eng::Layer* nailLayer = nullptr;
  eng::Sprite* nailShade = nullptr;
  eng::Sprite* nailPopup = nullptr;
  std::array<eng::Sprite*, 5> nails{};
  std::array<eng::Sprite*, 5> nailTips{};
  eng::Sprite* nailCutter = nullptr;
  eng::Sprite* pawTarget = nullptr;
  eng::Sprite* contactProbe = nullptr;
  eng::Sprite* sprayMist = nullptr;
  eng::Sprite* bandagePanel = nullptr;
  std::array<eng::Sprite*, vet::kBandageCount + 1> bandageThumbs{};
  std::array<eng::Sprite*, vet::kBandageCount + 1> bandageDrags{};
  eng::Sprite* syringeFill = nullptr;
  eng::Sprite* syringePlunger = nullptr;
  eng::Sprite* thermoBack = nullptr;
  eng::ProgressTimer* thermoBar = nullptr;
  eng::Sprite* mouthTarget = nullptr;
  eng::Sprite* chestTarget = nullptr;
  eng::Sprite* heart = nullptr;
  eng::Sprite* medicinePanel = nullptr;
  std::array<eng::Sprite*, vet::kMedicineCount + 1> medicines{};
  std::array<eng::Sprite*, vet::kMedicineCount + 1> medicineDrags{};

  // --- State ------------------------------------------------------------------------------
  std::array<bool, vet::kToolCount + 1> toolActive{};
  bool towelHeld = false, cutterHeld = false, bandageHeld = false, medicineHeld = false;
  bool itemHeld = false;
  int heldItem = 0;
  int chosenBandage = 0, chosenMedicine = 0;

 private:
  void buildPuppy();
  void buildTools();
  void buildProps();

  // Tool procedures.
  void press(int k);
  void release(int k);
  void putBack(int k);
  void doneSignSpin(int k, float delay);
  void groupChange(int out, int in, float delay);
  void quietFor(float t);
  void arrowAt(eng::Vec2 p, float delay = 0);
  // Places the probe at the finger plus an offset, and tests it against a target's box.
  void setProbe(eng::Vec2 offset);
  bool probeTouches(const eng::Node* target) const;
  static bool hit(const eng::Sprite* s, eng::Vec2 p);
  void burstOverPuppy(float time = 0.2f);

  // The steps: began, moved, ended and ending of each (vet_treatments.cpp).
  void tweezersBegan(eng::Vec2 p);
  void tweezersMoved(eng::Vec2 p);
  void tweezersEnded(eng::Vec2 p);
  void tweezersDone();
  void towelBegan(eng::Vec2 p);
  void towelMoved(eng::Vec2 p);
  void towelEnded(eng::Vec2 p);
  void towelDone();
  void dropperBegan(eng::Vec2 p);
  void dropperMoved(eng::Vec2 p);
  void dropperEnded(eng::Vec2 p);
  void dropperDone();
  void scannerBegan(eng::Vec2 p);
  void scannerMoved(eng::Vec2 p);
  void scannerEnded(eng::Vec2 p);
  void cutterBegan(eng::Vec2 p);
  void cutterMoved(eng::Vec2 p);
  void cutterEnded(eng::Vec2 p);
  void nailsDone();
  void sprayBegan(eng::Vec2 p);
  void sprayMoved(eng::Vec2 p);
  void sprayEnded(eng::Vec2 p);
  void sprayDone();
  void bandageBegan(eng::Vec2 p);
  void bandageMoved(eng::Vec2 p);
  void bandageEnded(eng::Vec2 p);
  void bandagesDone();
  void thermometerBegan(eng::Vec2 p);
  void thermometerMoved(eng::Vec2 p);
  void thermometerEnded(eng::Vec2 p);
  void stethoscopeBegan(eng::Vec2 p);
  void stethoscopeMoved(eng::Vec2 p);
  void stethoscopeEnded(eng::Vec2 p);
  void medicineBegan(eng::Vec2 p);
  void medicineMoved(eng::Vec2 p);
  void medicineEnded(eng::Vec2 p);
  void medicineDone();
  void syringeBegan(eng::Vec2 p);
  void syringeMoved(eng::Vec2 p);
  void syringeEnded(eng::Vec2 p);

  // Pieces of the steps.
  void itemOnTray();
  void countItem();
  void treatEye(int k);
  void cutNail(int k);
  void sprayWound(int k);
  void bandageWound(int i, int j);
  void takeTemperature();
  void listenToHeart();
  void giveInjection();
  void checkUpFinished();
  // A tool in the hand goes back to its button, with the arrow at it.
  void releaseHandTool(int k);
};

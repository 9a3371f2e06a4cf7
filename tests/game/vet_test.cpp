// The vet check-up (level 4): a play-through from level select to the dog house by touches
// only, and the rules a child can meet on the way.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "activities/vet/vet_play.h"
#include "activities/vet/vet_view.h"
#include "app/globals.h"
#include "engine/core/sprite.h"
#include "engine/render/progress_timer.h"
#include "engine/ui/button.h"
#include "game/levels.h"
#include "game_test_support.h"
#include "kit/hand_indication.h"
#include "screens/level_screen.h"

using namespace eng;
using namespace vet;

namespace {

constexpr int kLevel = 4;

// Steps the director and, while the check-up shows, notes the order in which the tools'
// done badges start to spin.
class WatchingContext : public DirectPlayContext {
 public:
  void frame() override {
    DirectPlayContext::frame();
    CareView* v = current();
    if (!v) return;
    for (int k = 1; k <= kToolCount; ++k) {
      if (v->doneSigns[size_t(k)]->scaleX() > 0 &&
          std::find(order.begin(), order.end(), k) == order.end())
        order.push_back(k);
    }
  }
  static CareView* current() {
    Scene* s = Director::get().activeScene();
    if (!s || s->children().empty()) return nullptr;
    return dynamic_cast<CareView*>(s->children()[0].get());
  }
  std::vector<int> order;
};

class VetTest : public game::test::GameTest {
 protected:
  CareView* enterVet() {
    whichLevel = kLevel;
    Scene* scene = game::levels()[kLevel].create();
    view = dynamic_cast<CareView*>(scene->children()[0].get());
    run(scene);
    return view;
  }
  // Enters the check-up and plays its steps 1 to last through the play script.
  CareView* vetAfter(int last) {
    CareView* v = enterVet();
    if (last > 0) {
      bool ok = playVetSteps(play, 1, last);
      EXPECT_TRUE(ok) << "stuck at " << play.lastNote();
    }
    return v;
  }
  double now() const { return Director::get().time(); }
  static bool near(Vec2 a, Vec2 b, float eps = 0.5f) { return a.distance(b) <= eps; }
  // The arrow bobs in place above the point it marks, and shows.
  bool arrowAt(Vec2 p) const {
    Sprite* a = view->hint()->arrow();
    Vec2 at = a->position();
    return std::abs(at.x - p.x) < 0.5f && at.y >= p.y - 0.5f && at.y <= p.y + 5.5f;
  }
  bool arrowHidden() const {
    return near(view->hint()->arrow()->position(), Hand_Indication::kOffScreen);
  }
  bool waitEnabled(CareView* v, int k, double timeout = 8) {
    return play.waitFor([&] { return v->toolButtons[size_t(k)]->opacity() == kEnabled; }, timeout);
  }
  // Presses tool k's button; the finger stays down.
  void press(int k) {
    play.down(toolSlot(k));
    play.frame();
  }
  // Where a point of a side panel shows once the panel is open.
  static Vec2 openPanelPoint(const Sprite* panel, Vec2 p) {
    Size s = panel->contentSize();
    return kSidePanelAt + p - Vec2{s.width / 2, s.height / 2};
  }
  // Moves a pressed finger from -> to, one move a frame, until cond holds; returns the game time
  // of the move that made it hold (-1 if it never did). The finger stays down.
  double moveUntil(Vec2 from, Vec2 to, const std::function<bool()>& cond, double seconds = 0.4) {
    int n = std::max(1, int(seconds * 60));
    for (int i = 1; i <= n; ++i) {
      play.move(from + (to - from) * (float(i) / float(n)));
      if (cond()) return now();
      play.frame();
    }
    return -1;
  }
  // A pressed finger along the points, in turn.
  void along(std::initializer_list<Vec2> points, double secondsEach = 0.2) {
    const Vec2* prev = nullptr;
    for (const Vec2& p : points) {
      if (prev) play.moveTo(*prev, p, secondsEach);
      prev = &p;
    }
  }
  size_t plays(const std::string& file) const { return audio->countPlays(file); }

  WatchingContext play;
  CareView* view = nullptr;
};

// --- The whole check-up -----------------------------------------------------------------------

TEST_F(VetTest, PlaysFromLevelSelectToTheDogHouseByTouchesOnly) {
  whichLevel = kLevel;
  auto* scene = LevelScreen::createScene();
  auto* ls = static_cast<LevelScreen*>(scene->children()[0].get());
  run(scene);
  play.wait(2.6);
  Button* card = ls->playButtons[kLevel];
  Size cs = card->contentSize();
  play.tap(ls->toLocal(card->toWorld({cs.width / 2, cs.height / 2})));
  ASSERT_TRUE(play.waitForScene("CareView", 5));

  ASSERT_TRUE(playCare(play)) << "stuck at " << play.lastNote();
  play.wait(1.2);
  auto done = play.whereIs("NextBtn.png");
  ASSERT_TRUE(done);
  play.tap(*done);
  const std::string next = game::levels()[kLevel + 1].sceneName;
  ASSERT_TRUE(
      play.waitFor([&] { return !Director::get().inTransition() && play.sceneName() == next; }, 5));
  EXPECT_EQ(whichLevel, kLevel + 1);

  // The ten tools, each finished once, in order.
  std::vector<int> expected;
  for (int k = 1; k <= kToolCount; ++k) expected.push_back(k);
  EXPECT_EQ(play.order, expected);

  // Exactly one completion of the check-up (the next level may complete by itself).
  EXPECT_EQ(std::count(gameEvents.events.begin(), gameEvents.events.end(),
                       std::pair<std::string, std::string>{"complete", "4"}),
            1);
  EXPECT_EQ(std::count(gameEvents.scenes.begin(), gameEvents.scenes.end(), "CareView"), 1);

  // What the child heard on the way.
  for (const char* file : {"pick_up_general_item.mp3", "tweezers_on_tray.mp3"})
    EXPECT_EQ(plays(file), 8u) << file;
  EXPECT_GE(plays("towel rub.mp3"), 2u);
  EXPECT_EQ(plays("Drop.mp3"), 6u);
  EXPECT_EQ(plays("beep.mp3"), 1u);
  // Two snips a nail, unless the cutter is taken again before the second.
  EXPECT_GE(plays("DT_cutter.mp3"), 4u);
  EXPECT_EQ(plays("cleaningSpray.mp3"), 4u);
  EXPECT_EQ(plays("band_aid_remove.mp3"), 4u);
  for (const char* file :
       {"A_Breathing.mp3", "A_heart_beat.mp3", "injection_levels11.mp3", "LC_S2.mp3"})
    EXPECT_EQ(plays(file), 1u) << file;
}

// On screens of other shapes the layer is fitted; the same touches in layer points finish it.
TEST_F(VetTest, PlaysThroughOnWideAndSquareScreens) {
  onOtherWindowShapes([&] {
    size_t completes = gameEvents.count("complete");
    enterVet();
    EXPECT_TRUE(playCare(play)) << "stuck at " << play.lastNote();
    EXPECT_GT(gameEvents.count("complete"), completes);
  });
}

// --- Arrival and hints ------------------------------------------------------------------------

TEST_F(VetTest, PuppySlidesInAndTheFirstGroupArrivesWithTheArrowOnTheTweezers) {
  CareView* v = enterVet();
  struct Arrival {
    int tool;
    double at;
  };
  for (Arrival a : {Arrival{1, 0.9}, Arrival{2, 1.1}, Arrival{3, 1.3}}) {
    SCOPED_TRACE(a.tool);
    play.waitFor([&] { return now() >= a.at - 0.03; }, 3);
    EXPECT_FALSE(near(v->toolButtons[size_t(a.tool)]->position(), toolSlot(a.tool), 0.01));
    size_t sounds = plays("Tool Entry & Exit 1.mp3");
    play.waitFor([&] { return now() >= a.at + 0.03; }, 1);
    EXPECT_TRUE(near(v->toolButtons[size_t(a.tool)]->position(), toolSlot(a.tool), 0.01));
    EXPECT_EQ(plays("Tool Entry & Exit 1.mp3"), sounds + 1);
    EXPECT_TRUE(arrowAt({965, 382}));
  }
  play.waitFor([&] { return now() >= 1.65; }, 1);
  EXPECT_FALSE(near(v->characterLayer->position(), {0, 0}, 0.01));
  play.waitFor([&] { return now() >= 1.72; }, 1);
  EXPECT_TRUE(near(v->characterLayer->position(), {0, 0}, 0.01));
  EXPECT_EQ(v->toolButtons[1]->opacity(), kEnabled);
  for (int k = 2; k <= kToolCount; ++k) EXPECT_EQ(v->toolButtons[size_t(k)]->opacity(), kWaiting);
}

TEST_F(VetTest, HintsPointOnlyWhereThereIsSomethingToDo) {
  CareView* v = enterVet();
  play.wait(1.0);
  struct Case {
    const char* name;
    std::function<void()> call;
    bool moves;
    Vec2 at;
  };
  const Case cases[] = {
      {"first thorn", [&] { v->ShowHint(1); }, true, {592, 414}},
      {"syringe slot", [&] { v->ToolHint(10); }, true, {965, 382}},
      {"stethoscope slot", [&] { v->ToolHint(8); }, true, {965, 253}},
      {"chest", [&] { v->ShowHint(8); }, true, {575, 197}},
      {"no tool 11", [&] { v->ToolHint(11); }, false, {}},
      {"no tool 0", [&] { v->ToolHint(0); }, false, {}},
      {"no sprayed wound yet", [&] { v->ShowHint(12); }, false, {}},
      {"no hint 6", [&] { v->ShowHint(6); }, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    v->hint()->HideArrow();
    c.call();
    play.frame();
    if (c.moves)
      EXPECT_TRUE(arrowAt(c.at));
    else
      EXPECT_TRUE(arrowHidden());
  }
}

// --- Tweezers ---------------------------------------------------------------------------------

// The dirt stays until the thorns are on the tray; a thorn let go over the puppy falls off the
// screen and counts as removed.
TEST_F(VetTest, TweezersTakeTheThornsFirstAndADroppedThornCounts) {
  CareView* v = enterVet();
  play.wait(1.8);
  press(kTweezers);
  Vec2 tip = -kProbeOffset[kTweezers];
  Vec2 finger = toolSlot(kTweezers);
  auto moveTo = [&](Vec2 to) {
    play.moveTo(finger, to, 0.3);
    finger = to;
  };
  // Dirt first: nothing happens.
  moveTo(kBodyItems[5] + tip);
  play.wait(0.2);
  EXPECT_FALSE(v->itemHeld);
  EXPECT_EQ(v->bodyItems[5]->opacity(), kWaiting);

  // A thorn, let go over the puppy.
  moveTo(kBodyItems[1] + tip);
  ASSERT_TRUE(v->itemHeld);
  EXPECT_EQ(v->bodyItems[1]->opacity(), 0);
  play.up(finger);
  play.frame();
  EXPECT_EQ(v->steps.counter, 1);
  EXPECT_FALSE(v->itemHeld);
  Sprite* fallen = v->trayItems[1];
  EXPECT_TRUE(fallen->isVisible());
  Vec2 fallFrom = v->toLocal(fallen->toWorld({0, 0}));
  play.wait(1.1);
  EXPECT_LT(v->toLocal(fallen->toWorld({0, 0})).y, fallFrom.y - 1900);
  EXPECT_TRUE(arrowAt({965, 382}));

  // The other three onto the tray: then the tray leaves and the dirt may be taken.
  press(kTweezers);
  finger = toolSlot(kTweezers);
  for (int k = 2; k <= 4; ++k) {
    moveTo(kBodyItems[size_t(k)] + tip);
    ASSERT_TRUE(v->itemHeld) << k;
    play.wait(0.7);
    moveTo(kTrayIn + tip);
    EXPECT_FALSE(v->itemHeld) << k;
  }
  EXPECT_EQ(v->steps.counter, 4);
  EXPECT_EQ(v->bodyItems[5]->opacity(), kWaiting);
  play.wait(1.2);
  EXPECT_TRUE(near(v->tray->position(), kTrayAway));
  for (int k = 5; k <= 8; ++k) EXPECT_EQ(v->bodyItems[size_t(k)]->opacity(), kEnabled);
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(v->trayItems[size_t(k)]->isVisible());
  moveTo(kBodyItems[5] + tip);
  EXPECT_TRUE(v->itemHeld);
  EXPECT_EQ(v->toolSprites[kTweezers]->file(), "CV_UseTool1_2.png");
  // The arrow waits where the tray is coming to.
  play.wait(1.1);
  EXPECT_TRUE(arrowAt(kTrayIn));
}

// --- Eyes -------------------------------------------------------------------------------------

TEST_F(VetTest, EachEyeIsTreatedOnceAndTheStageRestsThreeSecondsAfterIt) {
  CareView* v = vetAfter(2);
  ASSERT_TRUE(waitEnabled(v, kDropper));
  play.wait(0.1);
  press(kDropper);
  Vec2 tip = -kProbeOffset[kDropper];
  Vec2 eye1 = kEyeTargets[1] + tip;
  // Up, across above the eyes, and down onto the first.
  Vec2 slot = toolSlot(kDropper);
  along({slot, {slot.x, 480}, eye1 + Vec2{0, 120}, eye1});
  ASSERT_EQ(v->eyeTargets[1]->opacity(), kWaiting);
  EXPECT_EQ(v->steps.counter, 1);
  EXPECT_FALSE(v->toolActive[kDropper]);
  EXPECT_FALSE(events().isEnabled());
  // The lift during the rest is dropped: no log line.
  const size_t lines = logs.size();
  const int counter = std::stoi(logs.back());
  play.up(eye1);
  play.frame();
  EXPECT_EQ(logs.size(), lines);
  // No arrow until the dropper is taken again; a new touch during the rest is not heard.
  play.wait(2.8);
  EXPECT_TRUE(arrowHidden());
  press(kDropper);
  EXPECT_FALSE(v->toolActive[kDropper]);
  play.up(toolSlot(kDropper));
  play.wait(0.3);
  EXPECT_TRUE(events().isEnabled());
  EXPECT_EQ(logs.size(), lines);
  play.tap({300, 560});
  ASSERT_EQ(logs.size(), lines + 1);
  EXPECT_EQ(logs.back(), std::to_string(counter + 1) + "=Vec2(300,560);");
  EXPECT_EQ(v->redEyes[1]->opacity(), 0);
  // The treated eye takes no second dose.
  press(kDropper);
  ASSERT_TRUE(v->toolActive[kDropper]);
  along({slot, {slot.x, 480}, eye1 + Vec2{0, 120}, eye1});
  EXPECT_EQ(v->steps.counter, 1);
  EXPECT_TRUE(v->toolActive[kDropper]);
  EXPECT_EQ(plays("Drop.mp3"), 3u);
}

// --- Nails ------------------------------------------------------------------------------------

// The cutter can be taken at any time, but cuts only while the popup shows and only long nails.
TEST_F(VetTest, TheCutterCutsOnlyInTheOpenPopupAndOnlyLongNails) {
  CareView* v = vetAfter(3);
  ASSERT_TRUE(waitEnabled(v, kScanner));
  play.waitFor([&] { return near(v->toolButtons[kScanner]->position(), toolSlot(1), 0.01); }, 5);
  press(kScanner);
  play.moveTo(toolSlot(kScanner), kPawTarget, 0.3);
  ASSERT_EQ(v->pawTarget->opacity(), kWaiting);
  play.up(kPawTarget);
  play.frame();
  // Taken before the popup has opened, the cutter meets the nails' places in vain.
  Vec2 grip = -kCutterProbeOffset;
  v->nailCutter->stopAllActions();
  v->nailCutter->setPosition(kCutterParked);
  play.down(kCutterParked);
  play.frame();
  ASSERT_TRUE(v->cutterHeld);
  play.moveTo(kCutterParked, kNails[1] + grip, 0.3);
  EXPECT_EQ(v->nails[1]->opacity(), kEnabled);
  play.up(kNails[1] + grip);
  play.frame();
  EXPECT_TRUE(near(v->nailCutter->position(), kCutterParked));

  // Open, it cuts.
  play.waitFor([&] { return CareView::panelOpen(v->nailLayer) && v->nailLayer->scaleX() == 1; }, 3);
  play.down(kCutterParked);
  play.frame();
  play.moveTo(kCutterParked, kNails[1] + grip, 0.3);
  EXPECT_EQ(v->nails[1]->opacity(), kWaiting);
  EXPECT_EQ(v->steps.counter, 1);
  EXPECT_TRUE(near(v->nailCutter->position(), kNailCutPoints[1]));
  play.up(kNails[1] + grip);
  play.wait(2.2);
  EXPECT_TRUE(arrowHidden()) << "the next nail is shown once the cutter is taken again";
  // Over the clipped nail again: nothing more.
  play.down(kNailCutPoints[1]);
  play.frame();
  ASSERT_TRUE(v->cutterHeld);
  play.moveTo(kNailCutPoints[1], kNails[1] + grip, 0.2);
  play.wait(0.1);
  EXPECT_EQ(v->steps.counter, 1);
  EXPECT_TRUE(events().isEnabled());
  EXPECT_EQ(v->nails[1]->file(), "CV_Nail1_2.png");
  EXPECT_EQ(plays("DT_cutter.mp3"), 2u);
}

// --- Spray and bandages -----------------------------------------------------------------------

TEST_F(VetTest, NoWoundIsSprayedTwiceAndBandagesStickOnlyToSprayedWounds) {
  CareView* v = vetAfter(5);
  ASSERT_TRUE(waitEnabled(v, kSpray));
  play.wait(0.1);
  press(kSpray);
  Vec2 nozzle = -kProbeOffset[kSpray];
  Vec2 finger = toolSlot(kSpray);
  auto sprayAt = [&](int k) {
    play.moveTo(finger, kRedDots[size_t(k)] + nozzle, 0.3);
    finger = kRedDots[size_t(k)] + nozzle;
    play.wait(2.1);
  };
  sprayAt(1);
  EXPECT_EQ(plays("cleaningSpray.mp3"), 1u);
  EXPECT_EQ(v->bodyItems[1]->tag(), kSprayedTag);
  // Away and back over the same wound.
  play.moveTo(finger, {300, 500}, 0.2);
  finger = {300, 500};
  sprayAt(1);
  EXPECT_EQ(plays("cleaningSpray.mp3"), 1u);
  EXPECT_EQ(v->steps.counter, 1);
  EXPECT_EQ(v->redDots[1]->opacity(), kSprayed);
  for (int k = 2; k <= 3; ++k) sprayAt(k);
  play.moveTo(finger, kRedDots[4] + nozzle, 0.3);
  play.up(kRedDots[4] + nozzle);
  play.frame();
  EXPECT_EQ(v->toolButtons[kBandages]->opacity(), kEnabled);

  // The last wound was sprayed a moment ago: a bandage does not stick yet, and goes back.
  play.wait(2.0);
  press(kBandages);
  play.up(toolSlot(kBandages));
  play.wait(0.4);
  Vec2 thumb = openPanelPoint(v->bandagePanel, bandageThumbAt(2));
  auto bandageTo = [&](Vec2 to) {
    play.down(thumb);
    play.frame();
    EXPECT_TRUE(v->bandageHeld);
    play.moveTo(thumb, to, 0.3);
  };
  // Dropped beside the wounds, it goes back to the panel.
  bandageTo({880, 560});
  play.up({880, 560});
  play.frame();
  EXPECT_FALSE(v->bandageHeld);
  EXPECT_TRUE(v->bandageThumbs[2]->isVisible());
  EXPECT_FALSE(v->bandageDrags[2]->isVisible());
  // On a sprayed wound it sticks.
  bandageTo(kRedDots[4]);
  EXPECT_FALSE(v->bandageHeld);
  EXPECT_EQ(v->redDots[4]->opacity(), 0);
  EXPECT_TRUE(v->bodyBandages[4]->isVisible());
  EXPECT_EQ(v->bodyBandages[4]->file(), "CV_BandageThumb2.png");
  EXPECT_TRUE(v->bandageThumbs[2]->isVisible());
  play.up(kRedDots[4]);
  play.frame();
  EXPECT_EQ(v->steps.counter, 1);
  // A bandaged wound takes no second bandage.
  bandageTo(kRedDots[4]);
  EXPECT_TRUE(v->bandageHeld);
  play.up(kRedDots[4]);
  play.frame();
  EXPECT_TRUE(v->bandageThumbs[2]->isVisible());
  EXPECT_EQ(v->steps.counter, 1);
  EXPECT_EQ(plays("band_aid_remove.mp3"), 1u);
}

// --- Thermometer, stethoscope, medicine, syringe ----------------------------------------------

TEST_F(VetTest, TheThermometerMeasuresForSixSeconds) {
  CareView* v = vetAfter(7);
  ASSERT_TRUE(waitEnabled(v, kThermometer));
  play.waitFor([&] { return near(v->toolButtons[kThermometer]->position(), toolSlot(1), 0.01); },
               5);
  press(kThermometer);
  Vec2 to = kMouthTarget - kProbeOffset[kThermometer];
  double t0 =
      moveUntil(toolSlot(kThermometer), to, [&] { return v->mouthTarget->opacity() == kWaiting; });
  ASSERT_GT(t0, 0);
  play.up(to);
  EXPECT_TRUE(near(v->toolSprites[kThermometer]->position(), kThermometerAt));
  struct Sample {
    double at;
    float low, high;
  };
  for (Sample s :
       {Sample{0.15, 0, 0}, Sample{2.95, 49, 51}, Sample{5.65, 98, 100}, Sample{5.75, 100, 100}}) {
    play.waitFor([&] { return now() >= t0 + s.at; }, 7);
    EXPECT_GE(v->thermoBar->percentage(), s.low) << s.at;
    EXPECT_LE(v->thermoBar->percentage(), s.high) << s.at;
  }
  play.waitFor([&] { return now() >= t0 + 5.95; }, 1);
  EXPECT_EQ(v->toolButtons[kStethoscope]->opacity(), kWaiting);
  play.waitFor([&] { return now() >= t0 + 6.05; }, 1);
  EXPECT_EQ(v->toolButtons[kStethoscope]->opacity(), kEnabled);
  EXPECT_FALSE(v->toolSprites[kThermometer]->isVisible());
  EXPECT_TRUE(arrowAt({965, 253}));
}

TEST_F(VetTest, TheStethoscopeFollowsSidewaysOnlyRightOfTheMiddle) {
  CareView* v = vetAfter(8);
  ASSERT_TRUE(waitEnabled(v, kStethoscope));
  press(kStethoscope);
  Sprite* s = v->toolSprites[kStethoscope];
  play.moveTo(toolSlot(kStethoscope), {800, 450}, 0.3);
  EXPECT_TRUE(near(s->position(), {1110, 430}));
  play.moveTo({800, 450}, {300, 420}, 0.3);
  EXPECT_FLOAT_EQ(s->position().y, 400);
  EXPECT_GT(s->position().x, 900);
  play.up({300, 420});
  play.frame();
  EXPECT_FALSE(s->isVisible());
  EXPECT_FALSE(v->toolActive[kStethoscope]);
}

// Any of the medicines clears the fever; one dropped away from the mouth goes back.
TEST_F(VetTest, AnyMedicineClearsTheFeverAndOneDroppedAwayGoesBack) {
  for (int k = 1; k <= kMedicineCount; ++k) {
    SCOPED_TRACE("medicine " + std::to_string(k));
    SetUp();
    CareView* v = vetAfter(9);
    ASSERT_TRUE(waitEnabled(v, kMedicine));
    press(kMedicine);
    play.up(toolSlot(kMedicine));
    play.wait(0.4);
    Vec2 med = openPanelPoint(v->medicinePanel, medicineAt(k));
    // Dropped away from the mouth, it goes back into the panel.
    play.down(med);
    play.frame();
    ASSERT_TRUE(v->medicineHeld);
    EXPECT_EQ(v->chosenMedicine, k);
    play.moveTo(med, {880, 580}, 0.3);
    play.up({880, 580});
    play.frame();
    EXPECT_FALSE(v->medicineHeld);
    EXPECT_TRUE(v->medicines[size_t(k)]->isVisible());
    EXPECT_FALSE(v->medicineDrags[size_t(k)]->isVisible());
    EXPECT_EQ(v->feverMark->opacity(), 255);
    // At the mouth, the fever fades from 1 s to 2 s after.
    play.down(med);
    play.frame();
    double t0 = moveUntil(med, kMouthTarget, [&] { return !v->medicineHeld; });
    ASSERT_GT(t0, 0);
    play.up(kMouthTarget);
    play.waitFor([&] { return now() >= t0 + 0.95; }, 2);
    EXPECT_EQ(v->feverMark->opacity(), 255);
    play.waitFor([&] { return now() >= t0 + 1.5; }, 2);
    EXPECT_GT(v->feverMark->opacity(), 0);
    EXPECT_LT(v->feverMark->opacity(), 255);
    play.waitFor([&] { return now() >= t0 + 2.02; }, 2);
    EXPECT_EQ(v->feverMark->opacity(), 0);
    EXPECT_EQ(v->toolButtons[kMedicine]->opacity(), kWaiting);
    EXPECT_EQ(v->toolButtons[kSyringe]->opacity(), kEnabled);
    TearDown();
  }
}

TEST_F(VetTest, TheRedHeadFadesAndTheLevelCompletesFiveSecondsAfterTheInjection) {
  CareView* v = vetAfter(10);
  ASSERT_TRUE(waitEnabled(v, kSyringe));
  play.waitFor([&] { return near(v->toolButtons[kSyringe]->position(), toolSlot(1), 0.01); }, 5);
  press(kSyringe);
  Vec2 to = kChestTarget - kProbeOffset[kSyringe];
  double t0 = moveUntil(toolSlot(kSyringe), to, [&] { return !v->toolActive[kSyringe]; });
  ASSERT_GT(t0, 0);
  play.up(to);
  struct Sample {
    double at;
    int low, high;
    size_t completes;
  };
  for (Sample s : {Sample{1.95, 255, 255, 0}, Sample{2.5, 1, 254, 0}, Sample{3.02, 0, 0, 0},
                   Sample{4.95, 0, 0, 0}, Sample{5.05, 0, 0, 1}}) {
    play.waitFor([&] { return now() >= t0 + s.at; }, 6);
    EXPECT_GE(v->redHead->opacity(), s.low) << s.at;
    EXPECT_LE(v->redHead->opacity(), s.high) << s.at;
    EXPECT_EQ(gameEvents.count("complete"), s.completes) << s.at;
  }
  for (int k = 1; k <= kToolCount; ++k) EXPECT_NE(v->toolButtons[size_t(k)]->opacity(), kEnabled);
}

// --- Faults mended ----------------------------------------------------------------------------

// Nothing inside a collapsed side panel can be hit: not a medicine before its turn, not a
// bandage before the panel opens.
TEST_F(VetTest, CollapsedPanelsTakeNoTouches) {
  CareView* v = vetAfter(5);
  for (int k = 1; k <= kMedicineCount; ++k) {
    Vec2 p = openPanelPoint(v->medicinePanel, medicineAt(k));
    play.down(p);
    play.frame();
    play.moveTo(p, kMouthTarget, 0.2);
    play.up(kMouthTarget);
    play.frame();
  }
  for (int k = 1; k <= kBandageCount; ++k) {
    Vec2 p = openPanelPoint(v->bandagePanel, bandageThumbAt(k));
    play.down(p);
    play.frame();
    EXPECT_FALSE(v->bandageHeld) << k;
    play.up(p);
    play.frame();
  }
  EXPECT_FALSE(v->medicineHeld);
  EXPECT_EQ(v->feverMark->numberOfRunningActions(), 0u);
  EXPECT_EQ(v->toolButtons[kSyringe]->opacity(), kWaiting);
  EXPECT_EQ(plays("pop_up_open.mp3"), 1u) << "only the nail popup's opening";
}

// The bandage and medicine panels open evenly over 0.3 s, without overshooting.
TEST_F(VetTest, SidePanelsOpenEvenlyOverAThirdOfASecond) {
  struct Case {
    int after, tool;
    Sprite* CareView::*panel;
  };
  for (Case c : {Case{6, kBandages, &CareView::bandagePanel},
                 Case{9, kMedicine, &CareView::medicinePanel}}) {
    SCOPED_TRACE(c.tool);
    SetUp();
    CareView* v = vetAfter(c.after);
    ASSERT_TRUE(waitEnabled(v, c.tool));
    play.wait(0.7);
    Sprite* panel = v->*c.panel;
    double pressed = now();
    press(c.tool);
    float most = 0;
    play.waitFor(
        [&] {
          most = std::max(most, panel->scaleY());
          if (std::abs(now() - pressed - 0.15) < 0.01) {
            EXPECT_NEAR(panel->scaleY(), 0.5f, 0.07f);
          }
          return now() - pressed > 0.5;
        },
        1);
    EXPECT_LE(most, 1.0f);
    EXPECT_EQ(panel->scaleX(), 1.0f);
    EXPECT_EQ(panel->scaleY(), 1.0f);
    play.up(toolSlot(c.tool));
    play.frame();
    TearDown();
  }
}

// The spray rests the stage while it works: a finger lifted meanwhile still puts it back.
TEST_F(VetTest, TheSprayIsReleasedByAFingerLiftedWhileTheStageRests) {
  CareView* v = vetAfter(5);
  ASSERT_TRUE(waitEnabled(v, kSpray));
  play.wait(0.1);
  press(kSpray);
  Vec2 to = kRedDots[2] - kProbeOffset[kSpray];
  play.moveTo(toolSlot(kSpray), to, 0.3);
  ASSERT_FALSE(events().isEnabled());
  play.up(to);
  play.frame();
  EXPECT_FALSE(v->toolActive[kSpray]);
  EXPECT_TRUE(v->toolIcons[kSpray]->isVisible());
  EXPECT_EQ(v->toolButtons[kSpray]->file(), kButtonUp);
  // After the rest a new touch elsewhere moves nothing.
  play.wait(2.1);
  play.down({300, 500});
  play.frame();
  play.moveTo({300, 500}, kRedDots[3] - kProbeOffset[kSpray], 0.3);
  EXPECT_FALSE(v->toolSprites[kSpray]->isVisible());
  EXPECT_EQ(plays("cleaningSpray.mp3"), 1u);
}

// A touch taken away puts back whatever is held.
TEST_F(VetTest, ACancelledTouchReleasesEveryHeldTool) {
  CareView* v = vetAfter(1);
  ASSERT_TRUE(waitEnabled(v, kTowel));
  press(kTowel);
  play.up(toolSlot(kTowel));
  play.wait(0.8);
  play.down(kTowelThumbIn);
  play.frame();
  ASSERT_TRUE(v->towelHeld);
  play.moveTo(kTowelThumbIn, kTowelDirt[1], 0.3);
  // Something else held too, as a second finger could have left it.
  v->cutterHeld = true;
  play.cancel(kTowelDirt[1]);
  play.frame();
  EXPECT_FALSE(v->towelHeld);
  EXPECT_FALSE(v->cutterHeld);
  EXPECT_FALSE(v->toolSprites[kTowel]->isVisible());
  EXPECT_TRUE(near(v->nailCutter->position(), kCutterParked));
}

}  // namespace

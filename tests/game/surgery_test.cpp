// The surgery (level 7, the last activity): a play-through from level select back to level
// select by touches only, and the rules a child can run into on the way.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "activities/surgery/surgery_play.h"
#include "activities/surgery/surgery_view.h"
#include "app/globals.h"
#include "engine/core/sprite.h"
#include "engine/render/progress_timer.h"
#include "engine/ui/button.h"
#include "game/levels.h"
#include "game_test_support.h"
#include "kit/hand_indication.h"
#include "screens/level_screen.h"

using namespace eng;
using namespace surgery;

namespace {

constexpr const char* kToolNames[kToolCount + 1] = {
    "", "medicine", "breathing mask", "injection", "towel", "eye drops", "x-ray scan"};

// Steps the director and, while the surgery shows, notes when each tool's done badge first shows
// and in which order the bone pieces are put in place.
class WatchingContext : public DirectPlayContext {
 public:
  void frame() override {
    DirectPlayContext::frame();
    SurgeryView* v = current();
    if (!v) return;
    double now = Director::get().time();
    for (int n = 1; n <= kToolCount; ++n)
      if (v->tray.badge(n)->scaleX() > 0 && badgeAt[size_t(n)] < 0) {
        badgeAt[size_t(n)] = now;
        tools.push_back(n);
      }
    for (int i = 1; i <= kBoneCount; ++i)
      if (v->placedBones[size_t(i)]->opacity() == 255 && v->placedBones[size_t(i)]->isVisible() &&
          std::find(bones.begin(), bones.end(), i) == bones.end())
        bones.push_back(i);
  }
  SurgeryView* current() const {
    Scene* s = Director::get().activeScene();
    if (!s || s->children().empty()) return nullptr;
    return dynamic_cast<SurgeryView*>(s->children()[0].get());
  }

  std::array<double, kToolCount + 1> badgeAt{-1, -1, -1, -1, -1, -1, -1};
  std::vector<int> tools;
  std::vector<int> bones;
};

class SurgeryTest : public game::test::GameTest {
 protected:
  // Enters level 7 the way the level table does and lets the surgery start.
  SurgeryView* enterSurgery() {
    whichLevel = 7;
    Scene* scene = game::levels()[7].create();
    auto* view = dynamic_cast<SurgeryView*>(scene->children()[0].get());
    run(scene);
    return view;
  }
  // Enters the surgery and plays its steps 1 to last through the play script.
  SurgeryView* surgeryAfter(int last) {
    SurgeryView* view = enterSurgery();
    if (last > 0) {
      bool ok = playSurgerySteps(play, 1, last);
      EXPECT_TRUE(ok) << "stuck at " << play.lastNote();
    }
    return view;
  }

  double now() const { return Director::get().time(); }
  size_t playsBetween(const std::string& file, double from, double to) const {
    size_t n = 0;
    for (auto& e : audio->events)
      n += e.kind == AudioEvent::EffectPlay && e.file == file && e.time > from && e.time <= to;
    return n;
  }
  void waitUntil(double t) {
    play.waitFor([&] { return now() >= t - 1e-6; }, 30);
  }
  // The arrow bobs in place above the point it marks.
  static bool arrowAt(SurgeryView* v, Vec2 p) {
    Sprite* a = v->hint()->arrow();
    Vec2 at = a->position();
    return a->opacity() > 0 && std::abs(at.x - p.x) < 0.5f && at.y >= p.y - 0.5f &&
           at.y <= p.y + 5.5f;
  }
  static Vec2 slotArrow(int n) { return slotOf(n) + Vec2(-70, 0); }
  // A finger put down at from and moved to to in a few steps; it stays down. Returns the game
  // time of the first move after which `happened` held (-1 if it never did).
  double carry(Vec2 from, Vec2 to, int steps = 8, const std::function<bool()>& happened = {}) {
    play.down(from);
    play.frame();
    double at = -1;
    for (int i = 1; i <= steps; ++i) {
      double t = now();
      play.move(from + (to - from) * (float(i) / float(steps)));
      if (at < 0 && happened && happened()) at = t;
      play.frame();
    }
    return at;
  }
  // Moves the pressed finger from `from` to `to` in steps; returns the time of the first move
  // after which `happened` held (-1 if it never did).
  double slide(Vec2 from, Vec2 to, int steps, const std::function<bool()>& happened) {
    double at = -1;
    for (int i = 1; i <= steps; ++i) {
      double t = now();
      play.move(from + (to - from) * (float(i) / float(steps)));
      if (at < 0 && happened()) at = t;
      play.frame();
    }
    return at;
  }
  void lift(Vec2 p) {
    play.up(p);
    play.frame();
  }
  // Where medicine i shows while the panel is open.
  static Vec2 openPanelMedicine(int i) { return kMedicinePanelAt + medicineAt(i) - Vec2(64, 195); }
  // The finger points that bring each tool's hit box onto its target.
  static constexpr Vec2 kMaskFinger{592, 226}, kSyringeFinger{625, 177}, kScannerFinger{575, 177};
  static Vec2 dropsFinger(int eye) {
    return kPuppyParts[size_t(kRedEyePart[size_t(eye)])].at + Vec2(25, 60);
  }

  WatchingContext play;
};

// --- The whole surgery ------------------------------------------------------------------------

TEST_F(SurgeryTest, PlaysFromLevelSelectBackToLevelSelectByTouchesOnly) {
  whichLevel = 7;
  auto* scene = LevelScreen::createScene();
  auto* ls = static_cast<LevelScreen*>(scene->children()[0].get());
  run(scene);
  play.wait(2.6);
  Button* card = ls->playButtons[7];
  Size cs = card->contentSize();
  play.tap(PlayContext::worldToLayer(card->toWorld({cs.width / 2, cs.height / 2})));
  ASSERT_TRUE(play.waitForScene("SurgeryView", 5));
  double entered = now();

  ASSERT_TRUE(playSurgery(play)) << "stuck at " << play.lastNote();
  play.wait(1.2);
  auto done = play.whereIs("NextBtn.png");
  ASSERT_TRUE(done);
  play.tap(*done);
  ASSERT_TRUE(play.waitForScene("LevelScreen", 5));
  // The last activity's done button leads back to level select, with the first card next.
  EXPECT_EQ(whichLevel, 0);

  // The six tools were finished in order, and all five bones were put in place.
  EXPECT_EQ(play.tools, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(play.bones.size(), 5u);
  EXPECT_EQ(playsBetween("Puzzle Put.mp3", entered, now()), 5u);
  // The sound of each procedure, heard once per use.
  struct Heard {
    const char* file;
    size_t times;
  };
  for (Heard h : {Heard{"A_Breathing.mp3", 1}, Heard{"injection_levels11.mp3", 1},
                  Heard{"Drop.mp3", 6}, Heard{"beep.mp3", 3}, Heard{"LC_S2.mp3", 1}})
    EXPECT_EQ(playsBetween(h.file, entered, now()), h.times) << h.file;
  EXPECT_GE(playsBetween("towel rub.mp3", entered, now()), 1u);

  ASSERT_EQ(gameEvents.count("complete"), 1u);
  for (auto& e : gameEvents.events)
    if (e.first == "complete") {
      EXPECT_EQ(e.second, "7");
    }
  auto& scenes = gameEvents.scenes;
  auto surgeryAt = std::find(scenes.begin(), scenes.end(), "SurgeryView");
  ASSERT_NE(surgeryAt, scenes.end());
  EXPECT_NE(std::find(surgeryAt, scenes.end(), "LevelScreen"), scenes.end());
}

// On screens of other shapes the layer is fitted; the same touches in layer points finish it.
TEST_F(SurgeryTest, PlaysThroughOnWideAndSquareScreens) {
  onOtherWindowShapes([&] {
    size_t completes = gameEvents.count("complete");
    enterSurgery();
    EXPECT_TRUE(playSurgery(play)) << "stuck at " << play.lastNote();
    EXPECT_EQ(gameEvents.count("complete"), completes + 1);
  });
}

// --- Tool buttons -----------------------------------------------------------------------------

TEST_F(SurgeryTest, AtTheStartOnlyTheMedicineReactsAndItStaysUsableUntilGiven) {
  SurgeryView* v = enterSurgery();
  // Tools 4 to 6 wait off screen; 1 to 3 have slid in by 2.2 s, the arrow at tool 1.
  waitUntil(2.25);
  for (int n = 4; n <= 6; ++n) EXPECT_EQ(v->tray.button(n)->position().x, 1935.0f);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(v->tray.button(n)->position(), slotOf(n));
  EXPECT_TRUE(arrowAt(v, slotArrow(1)));
  EXPECT_EQ(audio->countPlays("Tool Entry & Exit 1.mp3"), 3u);

  // Tools 2 and 3 are in place but do nothing.
  for (int n : {2, 3}) {
    play.tap(slotOf(n));
    EXPECT_FALSE(v->maskHeld || v->syringeHeld);
  }
  EXPECT_EQ(audio->countPlays("Tap Button New.mp3"), 0u);
  EXPECT_TRUE(arrowAt(v, slotArrow(1)));

  // Tool 1 opens the panel; a second tap keeps it open, and the button stays usable.
  for (int tapN = 1; tapN <= 2; ++tapN) {
    play.tap(slotOf(1));
    play.wait(0.4);
    EXPECT_TRUE(v->medicinePanelOpen());
    EXPECT_EQ(v->medicinePanel->scaleY(), 1.0f);
    EXPECT_EQ(v->tray.button(1)->opacity(), kActive);
    EXPECT_EQ(v->tray.icon(1)->file(), "Surgery_ToolThumb1_1.png");
    EXPECT_GT(v->medicines[1]->numberOfRunningActions(), 0u) << "medicine 1 pulses";
  }
  EXPECT_EQ(audio->countPlays("Tap Button New.mp3"), 2u);
}

// The collapsed panel lies right of the puppy: before it opens and after a medicine is given,
// nothing in it may be picked.
TEST_F(SurgeryTest, CollapsedMedicinePanelTakesNoTouches) {
  SurgeryView* v = enterSurgery();
  waitUntil(2.3);
  for (int i = 1; i <= kMedicineCount; ++i) {
    play.tap(openPanelMedicine(i));
    EXPECT_FALSE(v->medicineHeld);
  }
  EXPECT_EQ(audio->countPlays("Tap Button New.mp3"), 0u);

  // Open it, give medicine 3.
  play.tap(slotOf(1));
  play.wait(0.4);
  carry(openPanelMedicine(3), kMouthTargetAt);
  EXPECT_FALSE(v->medicineHeld);
  EXPECT_FALSE(v->medicines[3]->isVisible());
  lift(kMouthTargetAt);
  play.wait(1.1);
  EXPECT_FALSE(v->medicinePanelOpen());
  EXPECT_EQ(v->tray.button(1)->opacity(), kInactive);
  EXPECT_TRUE(v->steps.passed("medicine"));

  // Closed for good: no medicine and no tap on tool 1 reaches anything.
  size_t taps = audio->countPlays("Tap Button New.mp3");
  for (int i = 1; i <= kMedicineCount; ++i) {
    play.tap(openPanelMedicine(i));
    EXPECT_FALSE(v->medicineHeld);
  }
  play.tap(slotOf(1));
  EXPECT_FALSE(v->medicinePanelOpen());
  EXPECT_EQ(audio->countPlays("Tap Button New.mp3"), taps);
  EXPECT_EQ(audio->countPlays("pop_up_open.mp3"), 1u);
}

// After the tool set change buttons 1 to 3 stand shrunk to nothing at the slots of buttons 4 to
// 6: a tap there reaches only the button shown, even one of the first three made usable.
TEST_F(SurgeryTest, AfterTheToolSetChangeATapAtASlotReachesOnlyTheButtonShownThere) {
  SurgeryView* v = surgeryAfter(3);
  ASSERT_TRUE(
      play.waitFor([&] { return v->tray.button(6)->position().distance(slotOf(6)) < 0.01f; }, 10));
  play.wait(0.1);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(v->tray.button(n)->scaleX(), 0.0f);
    EXPECT_LT(v->tray.button(n)->position().distance(v->tray.button(n + 3)->position()), 0.01f);
  }
  // ToolHint(4..6) points at the slots of buttons 1 to 3.
  for (int n = 4; n <= 6; ++n) {
    v->ToolHint(n);
    EXPECT_TRUE(arrowAt(v, slotArrow(n - 3))) << n;
  }
  // The arrow first pointed at the eye: ShowHint(4).
  v->ShowHint(kTowel);
  EXPECT_TRUE(arrowAt(v, v->redEyes[1]->position()));

  v->tray.ready(1);
  play.down(slotOf(1));
  play.frame();
  EXPECT_TRUE(v->towelHeld);
  EXPECT_EQ(v->tray.button(4)->file(), "Surgery_Btn2.png");
  EXPECT_EQ(v->tray.button(1)->file(), "Surgery_Btn1.png");
  EXPECT_EQ(v->tray.icon(1)->file(), "Surgery_ToolThumb1.png");
  lift(slotOf(1));
}

TEST_F(SurgeryTest, ShowHintOfTheDropsPointsAtTheFirstRedEyeLeft) {
  SurgeryView* v = surgeryAfter(4);
  struct Case {
    int treated;  // red eyes already given their drops (opacity 254)
    bool shows;
    Vec2 at;
  };
  const Case cases[] = {{0, true, {483, 337}}, {1, true, {593, 335}}, {2, false, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.treated);
    for (int e = 1; e <= 2; ++e) v->redEyes[size_t(e)]->setOpacity(e <= c.treated ? 254 : 255);
    v->hint()->HideArrow();
    v->ShowHint(kDrops);
    play.frame();
    if (c.shows)
      EXPECT_TRUE(arrowAt(v, c.at));
    else
      EXPECT_EQ(v->hint()->arrow()->opacity(), 0);
  }
}

// --- Procedures -------------------------------------------------------------------------------

// The mask works once; while it is on the puppy holds still for 6 s, and its gauge fills from
// 0.2 s to 5.7 s.
TEST_F(SurgeryTest, MaskHoldsThePuppyStillForSixSecondsWhileItsGaugeFills) {
  SurgeryView* v = surgeryAfter(1);
  ASSERT_TRUE(play.waitFor([&] { return arrowAt(v, slotArrow(2)); }, 5));
  ASSERT_TRUE(play.waitForDelivery());
  double on = carry(slotOf(2), kMaskFinger, 8, [&] { return v->lips->isVisible(); });
  ASSERT_GT(on, 0);
  EXPECT_EQ(v->mouthTarget->opacity(), kInactive);
  EXPECT_EQ(v->tray.held(kMask)->position(), kMaskOnMouth);
  lift(kMaskFinger);
  EXPECT_TRUE(v->tray.held(kMask)->isVisible()) << "the mask stays on the mouth when let go";

  struct Sample {
    double at;
    float minPct, maxPct;
  };
  for (Sample s : {Sample{0.15, 0, 0}, Sample{2.95, 49, 51}, Sample{5.75, 100, 100}}) {
    waitUntil(on + s.at);
    EXPECT_GE(v->maskGauge->percentage(), s.minPct) << s.at;
    EXPECT_LE(v->maskGauge->percentage(), s.maxPct) << s.at;
    EXPECT_EQ(v->characterLayer->scale(), 1.0f);
    EXPECT_EQ(v->characterLayer->numberOfRunningActions(), 0u);
    EXPECT_EQ(v->tray.button(3)->opacity(), kInactive);
  }
  waitUntil(on + 6.02);
  EXPECT_FALSE(v->tray.held(kMask)->isVisible());
  EXPECT_FALSE(v->lips->isVisible());
  EXPECT_GT(v->characterLayer->numberOfRunningActions(), 0u) << "breathing again";
  EXPECT_EQ(v->tray.button(3)->opacity(), kActive);
  EXPECT_TRUE(arrowAt(v, slotArrow(3)));

  // Taken again, the mask only goes back: the mouth took it once.
  v->tray.ready(kMask);
  carry(slotOf(2), kMaskFinger);
  EXPECT_FALSE(v->lips->isVisible());
  lift(kMaskFinger);
  EXPECT_FALSE(v->tray.held(kMask)->isVisible());
  EXPECT_EQ(audio->countPlays("A_Breathing.mp3"), 1u);
}

// The syringe is spent at the moment it meets the chest: taken again before it has left, it
// can neither inject twice nor run the tool set change twice.
TEST_F(SurgeryTest, InjectionRunsOnceAndTheToolSetChangesOnce) {
  SurgeryView* v = surgeryAfter(2);
  ASSERT_TRUE(play.waitFor([&] { return arrowAt(v, slotArrow(3)); }, 5));
  size_t entries = audio->countPlays("Tool Entry & Exit 1.mp3");
  double contact = carry(slotOf(3), kSyringeFinger, 8,
                         [&] { return v->tray.held(kSyringe)->position() == kSyringeAtChest; });
  ASSERT_GT(contact, 0);
  EXPECT_EQ(v->tray.button(3)->opacity(), kInactive);
  lift(kSyringeFinger);
  // After the quiet period the syringe still waits at the chest; a second go does nothing.
  waitUntil(contact + 3.1);
  ASSERT_TRUE(Director::get().events().isEnabled());
  carry(slotOf(3), kSyringeFinger);
  EXPECT_FALSE(v->syringeHeld);
  lift(kSyringeFinger);
  waitUntil(contact + 3.85);
  EXPECT_EQ(v->tray.button(4)->opacity(), kActive);
  waitUntil(contact + 3.8 + 2.4);
  EXPECT_EQ(audio->countPlays("injection_levels11.mp3"), 1u);
  // Three buttons shrink away and three slide in: six entry sounds, no more.
  EXPECT_EQ(audio->countPlays("Tool Entry & Exit 1.mp3"), entries + 6);
  EXPECT_TRUE(v->steps.at("towel"));
  EXPECT_EQ(v->redHead->opacity(), 0);
}

// The towel takes 2 from a dirt spot per rubbing move; a spot vanishes after 122 moves; the rub
// sound starts at most once every 0.79 s.
TEST_F(SurgeryTest, TowelWipesASpotIn122MovesWithAThrottledRubSound) {
  SurgeryView* v = surgeryAfter(3);
  ASSERT_TRUE(play.waitFor([&] { return v->tray.button(4)->opacity() == kActive; }, 8));
  ASSERT_TRUE(play.waitFor([&] { return v->tray.button(4)->position() == slotOf(4); }, 3));
  // Two finger points whose first hit box lies on spot 2 only (the second box on no spot).
  Vec2 a{490, 293}, b{494, 293};
  play.down(slotOf(4));
  play.frame();
  double start = now() - 1e-6;
  int moves = 0;
  while (v->eyeDirt[2]->opacity() > 0 && moves < 200) {
    play.move(moves % 2 ? b : a);
    play.frame();
    ++moves;
    if (moves == 1) {
      EXPECT_EQ(v->eyeDirt[2]->opacity(), 253);
    }
  }
  EXPECT_EQ(moves, 122);
  EXPECT_EQ(v->eyeDirt[1]->opacity(), 255);
  EXPECT_EQ(v->eyeDirt[3]->opacity(), 255);
  EXPECT_EQ(v->steps.counter, 1);
  // 122 frames of rubbing: a sound at 0, 0.8, 1.6 s (the timer ends on the frame after 0.79 s).
  EXPECT_EQ(playsBetween("towel rub.mp3", start, now()), 3u);
  // The vanished spot takes no more rubs (and plays no sound).
  double after = now();
  play.wait(0.9);
  for (int i = 0; i < 20; ++i) {
    play.move(i % 2 ? b : a);
    play.frame();
  }
  EXPECT_EQ(v->eyeDirt[2]->opacity(), 0);
  EXPECT_EQ(v->steps.counter, 1);
  EXPECT_EQ(playsBetween("towel rub.mp3", after, now()), 0u);
  lift(a);
}

// After the first eye only its redness fades and the game waits for the bottle to come back;
// tool 6 becomes usable 3.5 s after the second eye.
TEST_F(SurgeryTest, EyeDropsOneEyeThenTheOtherThenTheScannerAfterThreeAndAHalfSeconds) {
  SurgeryView* v = surgeryAfter(4);
  ASSERT_TRUE(play.waitFor([&] { return arrowAt(v, slotArrow(5)); }, 5));
  carry(slotOf(5), dropsFinger(1) + Vec2(0, 120));
  double first = slide(dropsFinger(1) + Vec2(0, 120), dropsFinger(1), 6,
                       [&] { return v->redEyes[1]->opacity() == kInactive; });
  ASSERT_GT(first, 0);
  EXPECT_EQ(v->redEyes[1]->opacity(), kInactive);
  EXPECT_EQ(v->redEyes[2]->opacity(), kActive);
  // The lift during the 3 s switch-off is dropped: no log line; the next heard touch counts on.
  const size_t lines = logs.size();
  const int counter = std::stoi(logs.back());
  lift(dropsFinger(1));
  EXPECT_EQ(logs.size(), lines);
  waitUntil(first + 3.05);
  play.tap({300, 560});
  ASSERT_EQ(logs.size(), lines + 1);
  EXPECT_EQ(logs.back(), std::to_string(counter + 1) + "=Vec2(300,560);");
  EXPECT_EQ(v->redEyes[1]->opacity(), 0);
  EXPECT_EQ(v->redEyes[2]->opacity(), kActive);
  EXPECT_EQ(playsBetween("Drop.mp3", first, now()), 3u);
  EXPECT_EQ(v->tray.button(5)->opacity(), kActive);
  EXPECT_EQ(v->tray.button(6)->opacity(), kInactive);
  EXPECT_TRUE(v->steps.at("eye drops"));
  play.wait(2);
  EXPECT_EQ(v->tray.button(6)->opacity(), kInactive) << "waits for the second eye";

  // The bottle again, to the arrow at the second eye.
  play.down(slotOf(5));
  play.frame();
  EXPECT_TRUE(arrowAt(v, v->redEyes[2]->position() + Vec2(0, 30)));
  Vec2 from = dropsFinger(2) + Vec2(0, 120);
  play.move(from);
  play.frame();
  double second =
      slide(from, dropsFinger(2), 6, [&] { return v->redEyes[2]->opacity() == kInactive; });
  ASSERT_GT(second, 0);
  EXPECT_EQ(v->redEyes[2]->opacity(), kInactive);
  lift(dropsFinger(2));
  // Button 5 stays usable until tool 6 takes over, 3.5 s after the second eye.
  waitUntil(second + 3.45);
  EXPECT_EQ(v->tray.button(5)->opacity(), kActive);
  EXPECT_EQ(v->tray.button(6)->opacity(), kInactive);
  EXPECT_GT(v->tray.badge(5)->scaleX(), 0.0f);
  // Taken again just before then and let go after, it is spent all the same.
  play.down(slotOf(5));
  play.frame();
  EXPECT_TRUE(v->dropsHeld);
  waitUntil(second + 3.55);
  EXPECT_EQ(v->tray.button(5)->opacity(), kInactive);
  EXPECT_EQ(v->tray.button(6)->opacity(), kActive);
  EXPECT_TRUE(arrowAt(v, slotArrow(6)));
  lift(slotOf(5));
  EXPECT_EQ(v->tray.button(5)->opacity(), kInactive);
  EXPECT_FALSE(v->dropsHeld);
  EXPECT_EQ(playsBetween("Drop.mp3", first, now()), 6u);
}

// A piece let go outside its square goes home; a placed piece's thumbnail stays where it was
// dropped, invisible; the level completes 1.7 s after the fifth piece.
TEST_F(SurgeryTest, BonePuzzlePiecesGoHomeOrStayPutAndTheLevelCompletes17SecondsAfterTheLast) {
  SurgeryView* v = surgeryAfter(7);
  ASSERT_TRUE(play.waitFor([&] { return v->boneThumbs[5]->scaleX() == 1.0f; }, 6));
  // Before the pieces grew in nothing was complete.
  EXPECT_EQ(gameEvents.count("complete"), 0u);

  // Piece 1 dropped far from its place: home again, its place no longer flashing.
  carry(kBoneHomes[1], {900, 500});
  EXPECT_TRUE(v->boneHeld);
  EXPECT_GT(v->placedBones[1]->numberOfRunningActions(), 0u);
  lift({900, 500});
  EXPECT_FALSE(v->boneHeld);
  EXPECT_EQ(v->boneThumbs[1]->position(), kBoneHomes[1]);
  EXPECT_EQ(v->placedBones[1]->numberOfRunningActions(), 0u);
  EXPECT_EQ(v->steps.counter, 0);

  double last = 0;
  for (int i = 1; i <= kBoneCount; ++i) {
    SCOPED_TRACE(i);
    Vec2 place = kBonePlaces[size_t(i)];
    last = carry(kBoneHomes[size_t(i)], place, 30, [&] { return !v->boneHeld; });
    ASSERT_GT(last, 0);
    EXPECT_FALSE(v->boneHeld);
    EXPECT_EQ(v->boneThumbs[size_t(i)]->opacity(), 0);
    Vec2 dropped = v->boneThumbs[size_t(i)]->position();
    EXPECT_NE(dropped, kBoneHomes[size_t(i)]);
    lift(place);
    EXPECT_EQ(v->boneThumbs[size_t(i)]->position(), dropped) << "stays where it was dropped";
    EXPECT_TRUE(v->placedBones[size_t(i)]->isVisible());
    EXPECT_EQ(v->placedBones[size_t(i)]->opacity(), 255);
    // A placed piece cannot be picked again.
    play.tap(dropped);
    EXPECT_FALSE(v->boneHeld);
  }
  EXPECT_EQ(audio->countPlays("Puzzle Put.mp3"), 5u);
  waitUntil(last + 1.68);
  EXPECT_EQ(gameEvents.count("complete"), 0u);
  waitUntil(last + 1.72);
  EXPECT_EQ(gameEvents.count("complete"), 1u);
  EXPECT_EQ(v->boneLayer->scale(), 0.0f);
  EXPECT_TRUE(v->steps.done());
}

// A touch taken away finishes what it held like a lifted finger: the medicine back in the
// panel, the mask back in its button, a bone piece back home.
TEST_F(SurgeryTest, ACancelledTouchReleasesWhatItHolds) {
  for (bool cancelled : {false, true}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "lifted");
    SetUp();
    SurgeryView* v = enterSurgery();
    auto letGo = [&](Vec2 p) {
      if (cancelled)
        play.cancel(p);
      else
        play.up(p);
      play.frame();
    };
    waitUntil(2.3);
    play.tap(slotOf(1));
    play.wait(0.4);
    carry(openPanelMedicine(2), {700, 450});
    ASSERT_TRUE(v->medicineHeld);
    letGo({700, 450});
    EXPECT_FALSE(v->medicineHeld);
    EXPECT_TRUE(v->medicines[2]->isVisible());
    EXPECT_FALSE(v->medicineDrags[2]->isVisible());
    EXPECT_EQ(logs.back(), "2=Vec2(700,450);");

    ASSERT_TRUE(playSurgerySteps(play, 1, 1));
    ASSERT_TRUE(play.waitFor([&] { return arrowAt(v, slotArrow(2)); }, 5));
    ASSERT_TRUE(play.waitForDelivery());
    carry(slotOf(2), {700, 450});
    ASSERT_TRUE(v->maskHeld);
    letGo({700, 450});
    EXPECT_FALSE(v->maskHeld);
    EXPECT_FALSE(v->tray.held(kMask)->isVisible());
    EXPECT_TRUE(v->tray.icon(kMask)->isVisible());
    EXPECT_EQ(v->tray.button(kMask)->file(), "Surgery_Btn1.png");
    EXPECT_TRUE(arrowAt(v, slotArrow(2)));

    ASSERT_TRUE(playSurgerySteps(play, 2, 7));
    ASSERT_TRUE(play.waitFor([&] { return v->boneThumbs[5]->scaleX() == 1.0f; }, 6));
    carry(kBoneHomes[3], {900, 100});
    ASSERT_TRUE(v->boneHeld);
    letGo({900, 100});
    EXPECT_FALSE(v->boneHeld);
    EXPECT_EQ(v->boneThumbs[3]->position(), kBoneHomes[3]);
    TearDown();
  }
}

}  // namespace

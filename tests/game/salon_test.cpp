// The salon (level 3): a play-through from level select to the vet by touches only, the guards on
// tool and item taps, the trimmer, the hairstyle mode, the colour wheel and its stops, and the
// level completing exactly once.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "activities/salon/salon_play.h"
#include "activities/salon/salon_view.h"
#include "app/globals.h"
#include "engine/core/sprite.h"
#include "engine/render/particles.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/levels.h"
#include "game_test_support.h"
#include "kit/hand_indication.h"
#include "screens/level_screen.h"

using namespace eng;
using namespace salon;

namespace {

// Steps the director and notes, while the salon shows, when each of its four tasks was done
// (as the stage shows them: new eyes, the worn item, the trimmed head, the hairstyle).
class WatchingContext : public DirectPlayContext {
 public:
  void frame() override {
    DirectPlayContext::frame();
    Scene* s = Director::get().activeScene();
    auto* v =
        s && !s->children().empty() ? dynamic_cast<SalonView*>(s->children()[0].get()) : nullptr;
    if (!v) return;
    auto mark = [&](int step, bool done) {
      if (done && std::find(order.begin(), order.end(), step) == order.end()) order.push_back(step);
    };
    mark(1, v->eyeBall->file().find("SV_UseItem1_") != std::string::npos);
    mark(2, v->wornItem->isVisible());
    mark(3, std::all_of(v->hairTufts.begin() + 1, v->hairTufts.end(),
                        [](Sprite* t) { return t->opacity() == 0; }));
    mark(4, v->hairStyle->isVisible());
  }
  std::vector<int> order;
};

class SalonTest : public game::test::GameTest {
 protected:
  // Enters level 3 the way the level table does; the intro starts at time 0.
  void enter() {
    whichLevel = 3;
    Scene* scene = game::levels()[3].create();
    view = dynamic_cast<SalonView*>(scene->children()[0].get());
    ASSERT_NE(view, nullptr);
    run(scene);
  }
  // Enters and lets the intro finish: buttons in, strip at its top, puppy in place.
  void enterSettled() {
    enter();
    seconds(3.5);
  }

  // Taps tool k's button, scrolling the strip so that it shows.
  void tapTool(int k) {
    if (k == 1) view->toolStrip->jumpToTop();
    if (k == 4) view->toolStrip->jumpToBottom();
    tapCentre(view->toolButtons[size_t(k)]);
  }
  // Chooses tool k and waits until its list has come to rest at its top.
  void openTool(int k) {
    tapTool(k);
    seconds(1.8);
  }
  void tapThumb(int list, int j) { tapCentre(view->itemThumbs[size_t(list)][size_t(j)]); }
  // Chooses item j of the open list and lets it land.
  void choose(int list, int j) {
    tapThumb(list, j);
    seconds(0.5);
  }

  // The finger on the layer's canvas.
  void down(Vec2 p) { events().touchDown(0, view->toWorld(p)); }
  void move(Vec2 p) { events().touchMove(0, view->toWorld(p)); }
  void up(Vec2 p) { events().touchUp(0, view->toWorld(p)); }

  // Takes the trimmer and lets it arrive at rest.
  void takeTrimmer() {
    tapTool(kTrimmer);
    seconds(1.2);
  }
  // Moves the held trimmer so that its blade is over tuft t, `moves` times.
  void clip(int t, int moves) {
    Vec2 spot = kTuftAt[size_t(t)] - kTipOffset;
    for (int i = 0; i < moves; ++i) move(spot + Vec2{float(i % 2), 0});
  }
  // Trims tufts first..last (each takes 61 moves) with the trimmer held from its rest.
  void trim(int first, int last) {
    down(kTrimmerRest);
    for (int t = first; t <= last; ++t) clip(t, 61);
    up(kTuftAt[size_t(last)] - kTipOffset);
  }
  // From the start: the trimmer taken and all five tufts trimmed; tool 4 is unlocked.
  void trimAll() {
    takeTrimmer();
    trim(1, kTuftCount);
    seconds(1.2);
  }
  // Opens the hairstyle mode and lets the wheel finish its opening spin.
  void openHairstyles() {
    tapTool(kHairstyle);
    seconds(2.1);
  }

  // A point at `deg` around the wheel, measured as the wheel measures touches (90 = left of it,
  // 180 = above it, -90 = right of it).
  static Vec2 aroundWheel(float deg, float radius = 80) {
    float a = deg / kDegreesPerRadian;
    return kWheelAt - Vec2{radius * std::sin(a), radius * std::cos(a)};
  }
  // Drags a finger around the wheel from one angle to another in small steps and lifts it.
  void turnWheel(float from, float to) {
    down(aroundWheel(from));
    int steps = int(std::ceil(std::abs(to - from) / 3));
    for (int i = 1; i <= steps; ++i)
      move(aroundWheel(from + (to - from) * float(i) / float(steps)));
    up(aroundWheel(to));
  }

  size_t plays(const std::string& file) const { return audio->countPlays(file); }
  size_t sparkles() const {
    size_t n = 0;
    for (auto& e : audio->events)
      n += e.kind == AudioEvent::EffectPlay && e.file.starts_with("Sparkle_S_");
    return n;
  }
  size_t flyingItems() const {
    size_t n = 0;
    for (auto& ch : view->children()) n += ch->localZOrder() == 10;
    return n;
  }
  size_t completes() const { return gameEvents.count("complete"); }
  bool arrowShown() const { return view->hint()->arrow()->opacity() > 0; }
  static bool near(Vec2 a, Vec2 b) { return a.distance(b) < 0.01f; }
  static bool inStripWindow(const Button* b) {
    Size s = b->contentSize();
    return visibleThroughScrollViews(b, b->toWorld({s.width / 2, s.height / 2}));
  }

  SalonView* view = nullptr;
};

// --- A whole visit through touches only ------------------------------------------------------

class SalonPlayTest : public SalonTest, public ::testing::WithParamInterface<Size> {};

TEST_P(SalonPlayTest, PlaysFromLevelSelectToTheVetByTouchesOnly) {
  computeFitFactors(GetParam().width, GetParam().height);
  whichLevel = 3;
  auto* scene = LevelScreen::createScene();
  auto* ls = static_cast<LevelScreen*>(scene->children()[0].get());
  run(scene);
  WatchingContext play;
  play.wait(2.7);  // the strip glides to the salon's card
  Button* card = ls->playButtons[3];
  Size cs = card->contentSize();
  play.tap(PlayContext::worldToLayer(card->toWorld({cs.width / 2, cs.height / 2})));
  ASSERT_TRUE(play.waitForScene("SalonView", 5));

  ASSERT_TRUE(playSalon(play)) << "stuck at " << play.lastNote();
  ASSERT_TRUE(play.waitFor([&] { return bool(play.whereIs("NextBtn.png")); }, 5));
  play.wait(1.2);
  play.tap(*play.whereIs("NextBtn.png"));
  const std::string next = game::levels()[4].sceneName;
  ASSERT_TRUE(
      play.waitFor([&] { return !Director::get().inTransition() && play.sceneName() == next; }, 5));
  EXPECT_EQ(whichLevel, 4);

  // The four tasks, each seen once, in the order the hints lead a child.
  EXPECT_EQ(play.order, (std::vector<int>{1, 2, 3, 4}));
  // One completion, for level 3; the salon's scene came before the next one.
  EXPECT_EQ(std::count(gameEvents.events.begin(), gameEvents.events.end(),
                       std::pair<std::string, std::string>{"complete", "3"}),
            1);
  ASSERT_GE(gameEvents.scenes.size(), 2u);
  EXPECT_EQ(gameEvents.scenes[gameEvents.scenes.size() - 2], "SalonView");
  // Four arrivals, the trimmer's buzz started and stopped again, one level burst.
  EXPECT_EQ(plays("Tool Entry & Exit 1.mp3"), 4u);
  EXPECT_GE(plays("HairTrimmer.mp3"), 1u);
  EXPECT_TRUE(audio->playingLoops().empty());
  EXPECT_EQ(plays("LC_S2.mp3"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Windows, SalonPlayTest,
                         ::testing::Values(Size{1136, 640}, Size{2340, 1080}, Size{2048, 1536}));

// --- The intro and the guards on taps --------------------------------------------------------

TEST_F(SalonTest, IntroSlidesTheToolsInAndShowsTheArrowAtTheStrip) {
  enter();
  EXPECT_EQ(view->characterLayer->position(), Vec2(-900, 0));
  EXPECT_EQ(view->itemPanel->scaleY(), 0.0f);
  EXPECT_EQ(view->toolButtons[kHairstyle]->opacity(), kSpent);
  seconds(0.75);  // tool 1 arrived at 0.7 s with its sound
  EXPECT_TRUE(near(view->toolButtons[1]->position(), toolPlace(1)));
  EXPECT_FALSE(near(view->toolButtons[2]->position(), toolPlace(2)));
  EXPECT_EQ(plays("Tool Entry & Exit 1.mp3"), 1u);
  seconds(2.0);
  EXPECT_TRUE(near(view->characterLayer->position(), {0, 0}));
  EXPECT_TRUE(arrowShown());
  // The arrow bobs a few points above the place it marks.
  EXPECT_LT(view->hint()->arrow()->position().distance(kToolArrowAt), 6);
  EXPECT_EQ(plays("Tool Entry & Exit 1.mp3"), 4u);
  EXPECT_FALSE(inStripWindow(view->toolButtons[4]));  // the strip shows its top
}

struct IntroTap {
  int tool;
  double at;
  bool taken;
};

TEST_F(SalonTest, ToolTapsWaitForTheirOwnIntro) {
  // Tool 1's intro ends at 2.7 s, tool 2's at 2.9 s.
  const IntroTap cases[] = {{1, 2.6, false}, {1, 2.75, true}, {2, 2.85, false}, {2, 2.95, true}};
  for (const IntroTap& c : cases) {
    SCOPED_TRACE("tool " + std::to_string(c.tool) + " at " + std::to_string(c.at));
    if (&c != &cases[0]) {
      TearDown();
      SetUp();
    }
    enter();
    seconds(c.at);
    tapTool(c.tool);
    EXPECT_EQ(view->currentTool, c.taken ? c.tool : 0);
    EXPECT_EQ(plays("Tap Button New.mp3"), 1u);
    EXPECT_EQ(view->itemPanel->numberOfRunningActions(), c.taken ? 1u : 0u);
  }
}

TEST_F(SalonTest, SecondTapOnTheChosenToolOrItemOnlyTaps) {
  enterSettled();
  openTool(kEyes);
  ASSERT_TRUE(view->itemLists[1]->isVisible());
  view->showHint(1);
  frames(8);  // the arrow fades in
  ASSERT_TRUE(arrowShown());
  tapTool(kEyes);
  EXPECT_EQ(plays("Tap Button New.mp3"), 2u);
  EXPECT_FALSE(arrowShown());
  EXPECT_EQ(view->itemPanel->numberOfRunningActions(), 0u);
  EXPECT_TRUE(view->itemLists[1]->isVisible());

  choose(1, 2);
  EXPECT_EQ(view->eyeBall->file(), "SV_UseItem1_2.png");
  size_t burstsBefore = sparkles();
  tapThumb(1, 2);
  EXPECT_EQ(plays("Tap Button New.mp3"), 4u);
  EXPECT_EQ(flyingItems(), 0u);
  EXPECT_TRUE(events().isEnabled());
  seconds(0.6);
  EXPECT_EQ(sparkles(), burstsBefore);
}

TEST_F(SalonTest, ItemsFlyOntoThePuppyAndReplaceWhatWasThere) {
  enterSettled();
  openTool(kEyes);
  tapThumb(1, 3);
  EXPECT_EQ(flyingItems(), 1u);
  EXPECT_FALSE(events().isEnabled());
  seconds(0.35);
  EXPECT_EQ(flyingItems(), 0u);
  EXPECT_TRUE(events().isEnabled());
  EXPECT_EQ(view->eyeBall->file(), "SV_UseItem1_3.png");
  EXPECT_TRUE(view->toolDone[kEyes]);

  openTool(kFaceItem);
  EXPECT_FALSE(view->itemLists[1]->isVisible());
  EXPECT_TRUE(view->itemLists[2]->isVisible());
  choose(2, 1);
  EXPECT_TRUE(view->wornItem->isVisible());
  EXPECT_EQ(view->wornItem->file(), "SV_UseItem2_1.png");
  choose(2, 3);
  EXPECT_EQ(view->wornItem->file(), "SV_UseItem2_3.png");
  EXPECT_EQ(view->eyeBall->file(), "SV_UseItem1_3.png");
}

TEST_F(SalonTest, OnlyTheNewestOpeningShowsItsList) {
  enterSettled();
  tapTool(kFaceItem);
  frames(3);  // the panel is still opening for tool 2
  tapTool(kEyes);
  seconds(0.5);
  EXPECT_EQ(view->currentTool, kEyes);
  EXPECT_TRUE(view->itemLists[1]->isVisible());
  EXPECT_FALSE(view->itemLists[2]->isVisible());
}

// --- Trimmer ---------------------------------------------------------------------------------

TEST_F(SalonTest, TrimmerFadesEachTuftAndTheArrowMovesOn) {
  enterSettled();
  takeTrimmer();
  EXPECT_TRUE(near(view->trimmer->position(), kTrimmerRest));
  EXPECT_EQ(view->toolButtons[kTrimmer]->opacity(), kSpent);
  EXPECT_FALSE(view->itemPanel->isVisible());
  down(kTrimmerRest);
  EXPECT_TRUE(view->trimmerHeld);
  EXPECT_NE(view->trimmerSoundId(), 0u);
  EXPECT_EQ(view->hint()->arrow()->position(), kTuftAt[1]);

  clip(1, 60);
  EXPECT_EQ(view->hairTufts[1]->opacity(), 15);  // 255 - 60 x 4
  // Releasing keeps the faded tuft; taking the trimmer again goes on from there.
  up(kTrimmerRest);
  EXPECT_TRUE(near(view->trimmer->position(), kTrimmerRest));
  EXPECT_TRUE(audio->playingLoops().empty());
  down(kTrimmerRest);
  clip(1, 1);
  EXPECT_EQ(view->hairTufts[1]->opacity(), 0);
  EXPECT_EQ(view->trimmedCount, 1);
  EXPECT_EQ(view->hint()->arrow()->position(), kTuftAt[2]);
  // The sparks and the buzzing frames start at most once a second, however often it cuts.
  for (int i = 0; i < 50; ++i) {
    clip(2, 1);
    frames(1);
  }
  EXPECT_EQ(view->background->numberOfRunningActions(), 1u);
  EXPECT_LE(view->trimmer->numberOfRunningActions(), 1u);
  for (int i = 0; i < 70; ++i) {
    clip(3, 1);
    frames(1);
  }
  EXPECT_GE(view->trimmer->numberOfRunningActions(), 1u);
  EXPECT_LE(view->trimmer->numberOfRunningActions(), 2u);
  up(kTrimmerRest);
}

TEST_F(SalonTest, HairstyleToolStaysLockedUntilTheFifthTuft) {
  enterSettled();
  takeTrimmer();
  trim(1, 4);
  tapTool(kHairstyle);
  EXPECT_NE(view->currentTool, kHairstyle);
  EXPECT_FALSE(view->colourWheel->isVisible());
  EXPECT_EQ(view->toolButtons[kHairstyle]->numberOfRunningActions(), 0u);

  view->toolStrip->jumpToTop();
  trim(5, 5);
  EXPECT_EQ(view->toolButtons[kHairstyle]->opacity(), kUsable);
  EXPECT_TRUE(view->toolIcons[kTrimmer]->isVisible());
  EXPECT_EQ(view->toolIcons[kTrimmer]->file(), "SV_MainIcon3.png");
  EXPECT_EQ(view->trimmer->opacity(), kSpent);
  EXPECT_TRUE(audio->playingLoops().empty());
  seconds(1.3);
  EXPECT_LT(view->trimmer->position().x, -400);               // it left to the left
  EXPECT_TRUE(inStripWindow(view->toolButtons[kHairstyle]));  // the strip scrolled down to it
  tapCentre(view->toolButtons[kHairstyle]);
  EXPECT_EQ(view->currentTool, kHairstyle);
  EXPECT_TRUE(view->colourWheel->isVisible());
}

TEST_F(SalonTest, TrimmerIsTakenOnlyOnce) {
  enterSettled();
  takeTrimmer();
  tapTool(kTrimmer);
  EXPECT_TRUE(near(view->trimmer->position(), kTrimmerRest));
  EXPECT_EQ(view->trimmer->numberOfRunningActions(), 1u);  // its pulse, no second entrance
  trim(1, kTuftCount);
  seconds(1.5);
  Vec2 gone = view->trimmer->position();
  tapTool(kTrimmer);
  seconds(1.2);
  EXPECT_EQ(view->trimmer->position(), gone);
  EXPECT_EQ(view->toolIcons[kTrimmer]->file(), "SV_MainIcon3.png");
  // The spent trimmer cannot be picked up where it went.
  down(gone);
  EXPECT_FALSE(view->trimmerHeld);
  up(gone);
}

TEST_F(SalonTest, TrimmerBuzzStopsOnACancelledTouchAndWhenTheSceneEnds) {
  enterSettled();
  takeTrimmer();
  down(kTrimmerRest);
  clip(1, 3);
  ASSERT_EQ(audio->playingLoops().size(), 1u);
  events().touchCancel(0, view->toWorld(kTrimmerRest));
  EXPECT_TRUE(audio->playingLoops().empty());
  EXPECT_FALSE(view->trimmerHeld);
  EXPECT_TRUE(near(view->trimmer->position(), kTrimmerRest));

  // A second finger on the trimmer keeps one buzz, not two.
  down(kTrimmerRest);
  events().touchDown(1, view->toWorld(kTrimmerRest));
  EXPECT_EQ(audio->playingLoops().size(), 1u);

  // The child leaves while holding it.
  Director::get().replaceScene(Scene::create());
  frames(2);
  EXPECT_TRUE(audio->playingLoops().empty());
}

TEST_F(SalonTest, TwoTuftsClearedInOneMoveEachBurst) {
  enterSettled();
  takeTrimmer();
  // Two tufts under the blade at once, both one cut from gone.
  view->hairTufts[2]->setPosition(kTuftAt[1]);
  view->hairTufts[1]->setOpacity(15);
  view->hairTufts[2]->setOpacity(15);
  size_t before = sparkles();
  down(kTrimmerRest);
  clip(1, 1);
  EXPECT_EQ(view->trimmedCount, 2);
  seconds(0.25);
  EXPECT_EQ(sparkles(), before + 2);
  size_t emitting = 0;
  for (auto& ch : view->hint()->children())
    if (auto* ps = dynamic_cast<ParticleSystem*>(ch.get()); ps && ps->particleCount() > 0)
      ++emitting;
  EXPECT_EQ(emitting, 2u);
  up(kTrimmerRest);
}

// --- Hairstyle mode --------------------------------------------------------------------------

TEST_F(SalonTest, HairstyleModeMovesThePanelAndEmptiesTheStripUntilClosed) {
  enterSettled();
  openTool(kEyes);
  trimAll();
  openHairstyles();
  EXPECT_EQ(view->itemPanel->position(), kPanelHairAt);
  EXPECT_TRUE(view->itemPanel->isVisible());
  EXPECT_EQ(view->itemPanel->scaleY(), 1.0f);
  EXPECT_TRUE(view->itemLists[3]->isVisible());
  EXPECT_FALSE(view->itemLists[1]->isVisible());
  EXPECT_TRUE(view->panelDoneButton->isVisible());
  EXPECT_TRUE(view->colourSelector->isVisible());
  EXPECT_FLOAT_EQ(view->colourWheel->rotation(), kWheelOpenSpin);
  for (int k = 1; k <= kToolCount; ++k) {
    EXPECT_FALSE(inStripWindow(view->toolButtons[size_t(k)])) << "tool " << k;
    EXPECT_EQ(view->toolButtons[size_t(k)]->position().x, kToolX + kStripEmptyDx);
  }

  tapCentre(view->panelDoneButton);
  EXPECT_EQ(view->itemPanel->position(), kPanelAt);
  EXPECT_FALSE(view->itemPanel->isVisible());
  EXPECT_FALSE(view->panelDoneButton->isVisible());
  EXPECT_FALSE(view->colourWheel->isVisible());
  EXPECT_FALSE(view->colourSelector->isVisible());
  EXPECT_EQ(view->currentTool, kHairstyle);
  // Back one after another: button i arrives 0.15 i + 0.5 s after the tap.
  seconds(0.7);
  EXPECT_TRUE(near(view->toolButtons[1]->position(), toolPlace(1)));
  EXPECT_FALSE(near(view->toolButtons[2]->position(), toolPlace(2)));
  seconds(0.5);
  for (int k = 1; k <= kToolCount; ++k) {
    EXPECT_TRUE(near(view->toolButtons[size_t(k)]->position(), toolPlace(k))) << "tool " << k;
    EXPECT_EQ(view->toolButtons[size_t(k)]->scale(), 1.0f);
    EXPECT_EQ(view->toolButtons[size_t(k)]->numberOfRunningActions(), 0u);
  }
}

TEST_F(SalonTest, ToolTapsWhileTheStripComesBackLeaveNoToolOutOfReach) {
  enterSettled();
  openTool(kEyes);
  choose(1, 1);
  openTool(kFaceItem);
  choose(2, 1);
  trimAll();
  openHairstyles();
  view->toolStrip->jumpToTop();
  tapCentre(view->panelDoneButton);
  seconds(0.7);
  tapCentre(view->toolButtons[kEyes]);
  EXPECT_EQ(view->currentTool, kEyes);
  seconds(0.2);
  tapCentre(view->toolButtons[kFaceItem]);
  EXPECT_EQ(view->currentTool, kFaceItem);
  for (int k = 1; k <= kToolCount; ++k)
    EXPECT_TRUE(near(view->toolButtons[size_t(k)]->position(), toolPlace(k))) << "tool " << k;

  EXPECT_EQ(completes(), 0u);
  seconds(1);
  openHairstyles();
  ASSERT_EQ(view->currentTool, kHairstyle);
  choose(3, 1);
  EXPECT_TRUE(view->salonCompleted);
  seconds(0.1);
  EXPECT_EQ(completes(), 1u);
}

TEST_F(SalonTest, HairstyleKeepsTheWheelsColourWhenItChanges) {
  enterSettled();
  trimAll();
  openHairstyles();
  choose(3, 1);
  turnWheel(90, 135);  // 260 + 45 = 305: the stop at 300
  EXPECT_EQ(view->hairStyle->color(), kWheelColours[20]);
  seconds(0.3);
  EXPECT_FLOAT_EQ(view->colourWheel->rotation(), 300);
  choose(3, 3);
  EXPECT_EQ(view->hairStyle->file(), "SV_UseItem3_3.png");
  EXPECT_EQ(view->hairOverlay->file(), "SV_UseItem3_3_1.png");
  EXPECT_EQ(view->hairStyle->color(), kWheelColours[20]);
  EXPECT_EQ(view->hairOverlay->color(), Color3B::white());
}

// --- Colour wheel ----------------------------------------------------------------------------

struct SnapCase {
  float from;
  bool turns;
  float to;
  int entry;
};

// The stops at and around every boundary, from above and below, negative and past a full turn.
const SnapCase kSnaps[] = {
    {0, false, 0, -1},         {0.5f, false, 0.5f, -1},
    {1, false, 1, -1},         {1.01f, true, 0, 0},
    {5, true, 0, 0},           {15, true, 0, 0},
    {15.01f, true, 15, 1},     {29.99f, true, 15, 1},
    {30, true, 15, 1},         {30.01f, true, 30, 2},
    {100, true, 90, 6},        {180, true, 165, 11},
    {344.99f, true, 330, 22},  {345, true, 330, 22},
    {345.01f, true, 345, 23},  {360, true, 345, 23},
    {360.01f, true, 0, 0},     {370, true, 0, 0},
    {375, true, 0, 0},         {375.01f, false, 375.01f, -1},
    {400, false, 400, -1},     {-0.01f, true, -15, 23},
    {-5, true, -15, 23},       {-15, true, -15, 23},
    {-15.01f, true, -30, 22},  {-30, true, -30, 22},
    {-100, true, -105, 17},    {-330, true, -330, 2},
    {-344.99f, true, -345, 1}, {-345, true, -345, 1},
    {-345.01f, true, 0, 0},    {-350, true, 0, 0},
    {-360, true, 0, 0},        {-360.01f, false, -360.01f, -1},
    {-400, false, -400, -1},
};

TEST_F(SalonTest, WheelSnapsToItsStopsAndTintsTheHairstyle) {
  enterSettled();
  const Color3B untouched{1, 2, 3};
  for (const SnapCase& c : kSnaps) {
    SCOPED_TRACE("rotation " + std::to_string(c.from));
    view->colourWheel->stopAllActions();
    view->colourWheel->setRotation(c.from);
    view->hairStyle->setColor(untouched);
    view->WheelgetRotation();
    EXPECT_EQ(view->hairStyle->color(), c.turns ? kWheelColours[size_t(c.entry)] : untouched);
    // A short turn of at most one stop, ending exactly at the stop.
    float last = c.from, widest = 0;
    for (int i = 0; i < 15; ++i) {
      frames(1);
      float r = view->colourWheel->rotation();
      if (r != c.to) widest = std::max(widest, std::abs(r - c.from));
      last = r;
    }
    EXPECT_LE(widest, 15.0f);
    EXPECT_EQ(last, c.to);
  }
}

TEST_F(SalonTest, RepeatedTapsStepTheWheelDownToZeroAndHoldThere) {
  enterSettled();
  trimAll();
  openHairstyles();
  view->colourWheel->setRotation(30);
  const std::pair<float, int> expected[] = {{15, 1}, {0, 0}};
  for (auto [rest, entry] : expected) {
    down(aroundWheel(90));
    up(aroundWheel(90));
    seconds(0.3);
    EXPECT_EQ(view->colourWheel->rotation(), rest);
    EXPECT_EQ(view->hairStyle->color(), kWheelColours[size_t(entry)]);
  }
  view->hairStyle->setColor({1, 2, 3});
  down(aroundWheel(90));
  up(aroundWheel(90));
  seconds(0.3);
  EXPECT_EQ(view->colourWheel->rotation(), 0);
  EXPECT_EQ(view->hairStyle->color(), Color3B({1, 2, 3}));

  // Past the full turn: -350 turns the 10 degrees to -360, is kept as 0, and then holds.
  view->colourWheel->setRotation(-350);
  down(aroundWheel(90));
  up(aroundWheel(90));
  seconds(0.3);
  EXPECT_EQ(view->colourWheel->rotation(), 0);
}

// The wheel turns about its own centre whatever the screen's shape (the layer is scaled to fit).
class SalonWindowTest : public SalonTest, public ::testing::WithParamInterface<Size> {};

TEST_P(SalonWindowTest, WheelTurnsWithTheFingerOnEveryWindowShape) {
  computeFitFactors(GetParam().width, GetParam().height);
  enterSettled();
  trimAll();
  openHairstyles();
  turnWheel(90, 135);  // 260 + 45 = 305: the stop at 300
  seconds(0.3);
  EXPECT_FLOAT_EQ(view->colourWheel->rotation(), 300);
  EXPECT_EQ(view->hairStyle->color(), kWheelColours[20]);
}

INSTANTIATE_TEST_SUITE_P(Windows, SalonWindowTest,
                         ::testing::Values(Size{1136, 640}, Size{2340, 1080}, Size{2048, 1536}));

TEST_F(SalonTest, WheelFollowsTheFingerFromAnyPartOfIt) {
  enterSettled();
  trimAll();
  openHairstyles();
  // Clockwise a quarter turn from its left side.
  turnWheel(90, 180 - 1);
  seconds(0.3);
  EXPECT_FLOAT_EQ(view->colourWheel->rotation(), 345);  // 260 + 89 = 349
  // From a gap between the hairstyles, inside the list's window over the wheel.
  Vec2 gap{1000, 200};
  ASSERT_TRUE(view->itemLists[3]->containsWorldPoint(view->toWorld(gap)));
  ASSERT_TRUE(view->colourWheel->boundingBox().contains(gap));
  float start = view->colourWheel->rotation();
  float a0 = std::atan2(kWheelAt.x - gap.x, kWheelAt.y - gap.y) * kDegreesPerRadian;
  down(gap);
  for (int i = 1; i <= 10; ++i) move(aroundWheel(a0 - 3.0f * float(i), gap.distance(kWheelAt)));
  EXPECT_NEAR(view->colourWheel->rotation(), start - 30, 0.5f);
  up(aroundWheel(a0 - 30, gap.distance(kWheelAt)));
}

TEST_F(SalonTest, FingerTakesHoldOfTheWheelWhileItStillSpinsOpen) {
  enterSettled();
  trimAll();
  tapTool(kHairstyle);
  seconds(0.5);  // the opening spin is a quarter done
  float r0 = view->colourWheel->rotation();
  ASSERT_GT(r0, 0);
  ASSERT_LT(r0, kWheelOpenSpin);
  turnWheel(90, 135);
  WheelSnap snap = wheelSnap(r0 + 45);
  EXPECT_EQ(view->hairStyle->color(), kWheelColours[size_t(snap.entry)]);
  seconds(2);
  // The wheel rests where the finger left it and shows the colour it gave.
  EXPECT_EQ(view->colourWheel->rotation(), snap.to);
}

TEST_F(SalonTest, TouchOnTheHiddenWheelSnapsItWithoutTurningIt) {
  enterSettled();
  trimAll();
  openHairstyles();
  tapCentre(view->panelDoneButton);
  seconds(1.5);
  ASSERT_FALSE(view->colourWheel->isVisible());
  Vec2 p{860, 200};
  ASSERT_TRUE(view->colourWheel->boundingBox().contains(p));
  down(p);
  move(aroundWheel(45));
  EXPECT_FLOAT_EQ(view->colourWheel->rotation(), kWheelOpenSpin);
  up(aroundWheel(45));
  seconds(0.3);
  EXPECT_EQ(view->colourWheel->rotation(), 255);
  EXPECT_EQ(view->hairStyle->color(), kWheelColours[17]);
}

// --- Completion ------------------------------------------------------------------------------

TEST_F(SalonTest, CompletesOnceWhicheverStepIsLast) {
  const std::string lasts[] = {"item", "hairstyle", "fifth tuft"};
  for (const std::string& last : lasts) {
    SCOPED_TRACE(last);
    if (last != lasts[0]) {
      TearDown();
      SetUp();
      gameEvents.events.clear();
    }
    enterSettled();
    if (last != "item") {
      openTool(kEyes);
      choose(1, 1);
    }
    openTool(kFaceItem);
    choose(2, 1);
    if (last == "fifth tuft") {
      // The hairstyle needs the trimming first; here it is taken as chosen.
      view->toolDone[kHairstyle] = true;
      takeTrimmer();
      trim(1, 4);
      EXPECT_FALSE(view->salonCompleted);
      trim(5, 5);
    } else {
      trimAll();
      openHairstyles();
      choose(3, 2);
      if (last == "item") {
        EXPECT_FALSE(view->salonCompleted);
        tapCentre(view->panelDoneButton);
        seconds(1.5);
        openTool(kEyes);
        tapThumb(1, 2);
        // Complete at the tap, while the item still flies.
        EXPECT_TRUE(view->salonCompleted);
        EXPECT_EQ(flyingItems(), 1u);
      }
    }
    EXPECT_TRUE(view->salonCompleted);
    seconds(3);
    EXPECT_EQ(completes(), 1u);
    EXPECT_EQ(plays("LC_S2.mp3"), 1u);
    // Playing on changes nothing about the level.
    if (view->panelDoneButton->isVisible()) {
      tapCentre(view->panelDoneButton);
      seconds(1.5);
    }
    openTool(kEyes);
    choose(1, 3);
    seconds(3);
    EXPECT_EQ(completes(), 1u);
    EXPECT_EQ(plays("LC_S2.mp3"), 1u);
  }
}

TEST_F(SalonTest, TouchEndsAreLogged) {
  enterSettled();
  down({300, 500});
  up({300, 500});
  down({400, 100});
  up({400, 101});
  EXPECT_EQ(logCount("1=Vec2(300,500);"), 1u);
  EXPECT_EQ(logCount("2=Vec2(400,101);"), 1u);
}

}  // namespace

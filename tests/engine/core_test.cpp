// Scene tree, transforms, scheduler and director behaviour.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"
#include "engine/platform/files.h"
#include "engine/render/renderer.h"
#include "test_support.h"

namespace eng {
namespace {

using test::EngineTest;

constexpr float kEps = 1e-3f;

void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.minX(), x, kEps);
  EXPECT_NEAR(r.minY(), y, kEps);
  EXPECT_NEAR(r.size.width, w, kEps);
  EXPECT_NEAR(r.size.height, h, kEps);
}

TEST(MathTest, RectContainsEdgesAndIntersects) {
  Rect r(10, 20, 30, 40);
  EXPECT_TRUE(r.contains({10, 20}));
  EXPECT_TRUE(r.contains({40, 60}));
  EXPECT_FALSE(r.contains({40.01f, 60}));
  EXPECT_TRUE(r.intersects(Rect(40, 60, 5, 5)));
  EXPECT_FALSE(r.intersects(Rect(41, 61, 5, 5)));
}

struct BoxCase {
  Vec2 anchor;
  float sx, sy, rot;
  Rect expected;
};

TEST(NodeTest, BoundingBoxHonoursAnchorScaleAndRotation) {
  const BoxCase cases[] = {
      {{0.5f, 0.5f}, 1, 1, 0, {90, 80, 20, 40}},
      {{0, 0}, 1, 1, 0, {100, 100, 20, 40}},
      {{0.5f, 0.5f}, 2, 0.5f, 0, {80, 90, 40, 20}},
      {{0.5f, 0.5f}, -1, 1, 0, {90, 80, 20, 40}},  // a mirrored node covers the same box
      {{0.5f, 0.5f}, 1, 1, 90, {80, 90, 40, 20}},
      {{0, 0}, 1, 1, 90, {100, 80, 40, 20}},  // clockwise: the top edge swings to the right
  };
  for (const auto& c : cases) {
    Node n;
    n.setContentSize({20, 40});
    n.setPosition(100, 100);
    n.setAnchorPoint(c.anchor);
    n.setScale(c.sx, c.sy);
    n.setRotation(c.rot);
    auto r = n.boundingBox();
    expectRect(r, c.expected.minX(), c.expected.minY(), c.expected.size.width,
               c.expected.size.height);
  }
}

TEST(NodeTest, LayerScalesAboutItsCentre) {
  Layer layer;
  layer.setScale(0.82f, 1.0f);
  Vec2 left = layer.toWorld({0, 0});
  EXPECT_NEAR(left.x, 568 - 568 * 0.82f, kEps);
  Vec2 centre = layer.toWorld({568, 320});
  EXPECT_NEAR(centre.x, 568, kEps);
  EXPECT_NEAR(centre.y, 320, kEps);
}

TEST(NodeTest, BoxOfAZeroScaleNodeContainsNoPointNotEvenItsPosition) {
  // Pieces waiting at scale 0 are tested with their box; a tap exactly on their position (the
  // self-play taps there) must not hit them.
  const struct { float sx, sy; } cases[] = {{0, 0}, {0, 1}, {1, 0}, {0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sx << " x " << c.sy);
    Node n;
    n.setContentSize({20, 40});
    n.setAnchorPoint({0.5f, 0.5f});
    n.setPosition(100, 100);
    n.setScale(c.sx, c.sy);
    Rect box = n.boundingBox();
    for (Vec2 p : {Vec2{100, 100}, Vec2{box.minX(), box.minY()}, Vec2{box.maxX(), box.maxY()}})
      EXPECT_FALSE(box.contains(p));
  }
}

TEST(NodeTest, ConvertingIntoAZeroScaleNodeHitsNothing) {
  Node parent;
  parent.setScale(1, 0);
  Vec2 p = parent.toLocal({10, 10});
  EXPECT_FALSE(Rect(-1e9f, -1e9f, 2e9f, 2e9f).contains(p));
}

TEST_F(EngineTest, ChildrenDrawInZOrderWithTiesInInsertionOrder) {
  auto* a = Node::create();
  auto* b = Node::create();
  auto* c = Node::create();
  scene->addChild(a, 1);
  scene->addChild(b, 0);
  scene->addChild(c, 1);
  auto order = [&] {
    std::vector<Node*> v;
    for (auto& n : scene->sortedChildren()) v.push_back(n.get());
    return v;
  };
  EXPECT_EQ(order(), (std::vector<Node*>{b, a, c}));
  b->setLocalZOrder(5);
  EXPECT_EQ(order(), (std::vector<Node*>{a, c, b}));
  // Moved to an existing z-order, a node draws after the siblings already there.
  b->setLocalZOrder(1);
  EXPECT_EQ(order(), (std::vector<Node*>{a, c, b}));
  a->setLocalZOrder(0);
  a->setLocalZOrder(1);
  EXPECT_EQ(order(), (std::vector<Node*>{c, b, a}));
}

TEST_F(EngineTest, RemovingANodeEndsItsSubtreesActionsTimersAndListeners) {
  auto* parent = Node::create();
  auto* child = Node::create();
  parent->addChild(child);
  scene->addChild(parent);
  int calls = 0;
  child->schedule([&](float) { ++calls; }, "tick", 0);
  child->runAction(act::forever(act::delay(1)));
  auto* l = TouchListener::create();
  l->onBegan = [](Touch*) { return true; };
  events().add(l, child);
  frames(2);
  EXPECT_EQ(calls, 2);
  parent->removeFromParent();
  frames(2);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(events().listenerCount(), 0u);
  EXPECT_EQ(Director::get().actions().targetCount(), 0u);
}

TEST_F(EngineTest, RemovingItselfFromItsOwnCallbackIsSafe) {
  auto* n = Node::create();
  scene->addChild(n);
  int after = 0;
  n->schedule(
      [&, n](float) {
        n->removeFromParent();
        ++after;
      },
      "bye", 0.1f, 0, 0.1f);
  frames(30);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(scene->children().size(), 0u);
}

TEST_F(EngineTest, RepeatingTimerFirstFiresAfterItsDelay) {
  auto* n = Node::create();
  scene->addChild(n);
  std::vector<double> at;
  n->schedule([&](float) { at.push_back(Director::get().time()); }, "bubbles", 3.0f, kRepeatForever,
              1.0f);
  seconds(8.0);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 1.0, 1.0 / 60);
  EXPECT_NEAR(at[1], 4.0, 1.0 / 60);
  EXPECT_NEAR(at[2], 7.0, 1.0 / 60);
}

TEST_F(EngineTest, TimerRepeatCountsAndUnscheduleFromInside) {
  auto* n = Node::create();
  scene->addChild(n);
  int once = 0, thrice = 0, selfStop = 0;
  n->scheduleOnce([&](float) { ++once; }, "once", 0.5f);
  n->schedule([&](float) { ++thrice; }, "thrice", 0.1f, 2, 0);
  n->schedule(
      [&](float) {
        if (++selfStop == 2) n->unschedule("self");
      },
      "self", 0.1f);
  seconds(2);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(thrice, 3);
  EXPECT_EQ(selfStop, 2);
  EXPECT_FALSE(n->isScheduled("once"));
}

TEST_F(EngineTest, NodesOutsideTheRunningSceneStandStill) {
  auto* loose = Node::create();
  int calls = 0;
  loose->schedule([&](float) { ++calls; }, "t", 0);
  loose->runAction(act::moveBy(1, {100, 0}));
  frames(10);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(loose->position().x, 0);
  scene->addChild(loose);
  frames(30);
  EXPECT_GT(calls, 0);
  EXPECT_NEAR(loose->position().x, 50, 1);
}

// A scene that counts how far its clock got and records when it was destroyed.
struct ProbeScene : Scene {
  explicit ProbeScene(std::vector<std::string>* log, std::string n) : log_(log), name_(n) {
    schedule([this](float dt) { time += dt; }, "clock", 0);
  }
  ~ProbeScene() override { log_->push_back(name_ + " destroyed"); }
  std::vector<std::string>* log_;
  std::string name_;
  double time = 0;
};

// The log outlives the director, which destroys the last scenes when the test ends.
class SceneFlowTest : public EngineTest {
 protected:
  void TearDown() override {
    EngineTest::TearDown();
    log.clear();
  }
  std::vector<std::string> log;
};

TEST_F(SceneFlowTest, TransitionSwitchesDeliveryOffUntilItEnds) {
  auto* first = make<ProbeScene>(&log, "first");
  Director::get().replaceScene(first);
  frames(1);
  auto* second = make<ProbeScene>(&log, "second");
  Director::get().replaceScene(second, TransitionKind::CrossFade, 0.5f);
  frames(1);
  EXPECT_TRUE(Director::get().inTransition());
  EXPECT_FALSE(events().isEnabled());
  events().setEnabled(true);  // a new HUD switching delivery on does not end the hand-over
  frames(15);
  EXPECT_TRUE(first->isRunning());  // the outgoing scene runs until the end
  EXPECT_GT(second->time, 0.2);     // the incoming scene's clock started with the transition
  frames(20);
  EXPECT_FALSE(Director::get().inTransition());
  EXPECT_EQ(Director::get().runningScene(), second);
  EXPECT_TRUE(events().isEnabled());
  EXPECT_EQ(log, (std::vector<std::string>{"first destroyed"}));
}

TEST_F(SceneFlowTest, TransitionTurnsDeliveryOnEvenIfTheSceneSwitchedItOff) {
  Director::get().replaceScene(Scene::create(), TransitionKind::FadeBlack, 0.5f);
  events().setEnabled(false);
  seconds(1);
  EXPECT_TRUE(events().isEnabled());
}

// A scene whose onEnter builds a HUD, which switches delivery on.
struct HudOnEnterScene : ProbeScene {
  using ProbeScene::ProbeScene;
  void onEnter() override {
    ProbeScene::onEnter();
    Director::get().events().setEnabled(true);
  }
};

TEST_F(SceneFlowTest, IncomingSceneEnteringCannotSwitchDeliveryOnDuringTheHandOver) {
  Director::get().replaceScene(make<HudOnEnterScene>(&log, "hud"), TransitionKind::FadeBlack, 0.5f);
  frames(1);
  ASSERT_TRUE(Director::get().inTransition());
  EXPECT_FALSE(events().isEnabled());
  seconds(1);
  EXPECT_TRUE(events().isEnabled());
}

TEST_F(SceneFlowTest, SceneChangeDuringATransitionEndsItFirst) {
  auto& d = Director::get();
  d.replaceScene(make<ProbeScene>(&log, "a"));
  frames(1);
  // A replace asked for in the middle of a cross-fade: the fade ends, both old scenes go.
  d.replaceScene(make<ProbeScene>(&log, "b"), TransitionKind::CrossFade, 1.0f);
  frames(10);
  auto* c = make<ProbeScene>(&log, "c");
  d.replaceScene(c);
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a destroyed", "b destroyed"}));
  EXPECT_EQ(d.runningScene(), c);
  EXPECT_FALSE(d.inTransition());
  EXPECT_TRUE(events().isEnabled());
  EXPECT_EQ(d.sceneStackSize(), 1u);
  // A pop asked for while the push's fade still runs: the pushed scene goes, c resumes.
  d.pushScene(make<ProbeScene>(&log, "top"), TransitionKind::FadeBlack, 0.6f);
  frames(5);
  d.popScene();
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a destroyed", "b destroyed", "top destroyed"}));
  EXPECT_EQ(d.runningScene(), c);
  EXPECT_TRUE(c->isRunning());
  EXPECT_TRUE(events().isEnabled());
  double t = c->time;
  frames(6);
  EXPECT_NEAR(c->time - t, 0.1, 1e-4);
}

TEST_F(SceneFlowTest, PushedUnderSceneFreezesAndResumesAfterPop) {
  auto* base = make<ProbeScene>(&log, "base");
  Director::get().replaceScene(base);
  frames(1);
  auto* mover = Node::create();
  base->addChild(mover);
  mover->runAction(act::moveBy(1, {60, 0}));
  frames(30);
  double before = base->time;
  float x = mover->position().x;
  Director::get().pushScene(make<ProbeScene>(&log, "top"), TransitionKind::FadeBlack, 0.6f);
  seconds(2);
  EXPECT_GT(base->time, before);  // it ran during the hand-over only
  double frozen = base->time;
  float frozenX = mover->position().x;
  EXPECT_GT(frozenX, x);
  seconds(1);
  EXPECT_EQ(base->time, frozen);
  EXPECT_EQ(mover->position().x, frozenX);
  Director::get().popScene();
  frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"top destroyed"}));
  seconds(1);
  EXPECT_GT(base->time, frozen);
  EXPECT_NEAR(mover->position().x, 60, 0.01);
}

TEST_F(EngineTest, BackgroundPausesAndTheFirstStepAfterReturnCountsNoTime) {
  double t0 = Director::get().time();
  Director::get().pause();
  frames(10);
  EXPECT_EQ(Director::get().time(), t0);
  Director::get().resume();
  Director::get().step(5.0);
  EXPECT_EQ(Director::get().time(), t0);
  frames(1);
  EXPECT_GT(Director::get().time(), t0);
}

// A picture knows which of its texels its last few changes made: the union since any of those
// versions, within its pixels; nothing since the current one; not known from further back.
TEST_F(EngineTest, APictureKnowsWhatItsLastChangesChanged) {
  Ptr<Texture> t(
      make<Texture>(SDL_CreateRGBSurfaceWithFormat(0, 100, 50, 32, SDL_PIXELFORMAT_RGBA32)));
  const uint32_t v0 = t->version();
  t->markChanged({10, 5, 20, 15});
  t->markChanged({-4, 40, 3, 90});   // partly outside: what lies within counts
  t->markChanged({30, 30, 30, 40});  // no texels
  const uint32_t v3 = t->version();
  t->markChanged({50, 0, 60, 10});
  struct Case {
    uint32_t since;
    bool known;
    Texture::TexelBox part;
  } cases[] = {
      {v0, true, {0, 0, 60, 50}},  {v0 + 1, true, {0, 0, 60, 50}}, {v0 + 2, true, {50, 0, 60, 10}},
      {v3, true, {50, 0, 60, 10}}, {t->version(), true, {}},       {t->version() + 1, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("since " + std::to_string(c.since));
    Texture::TexelBox part{1, 2, 3, 4};
    ASSERT_EQ(t->changedSince(c.since, part), c.known);
    EXPECT_EQ(part.x0, c.part.x0);
    EXPECT_EQ(part.y0, c.part.y0);
    EXPECT_EQ(part.x1, c.part.x1);
    EXPECT_EQ(part.y1, c.part.y1);
  }
  // A change of anything covers the whole picture; too many changes ago is not known.
  const uint32_t before = t->version();
  t->markChanged();
  Texture::TexelBox part;
  ASSERT_TRUE(t->changedSince(before, part));
  EXPECT_EQ(part.x1 - part.x0, 100);
  EXPECT_EQ(part.y1 - part.y0, 50);
  for (int i = 0; i < 10; ++i) t->markChanged({0, 0, 1, 1});
  EXPECT_FALSE(t->changedSince(before, part));
  EXPECT_TRUE(t->changedSince(t->version() - 3, part));
  EXPECT_EQ(part.x1, 1);
}

TEST_F(EngineTest, SpriteOfAMissingFileIsEmpty) {
  auto* s = Sprite::create("no such picture.png");
  scene->addChild(s);
  EXPECT_EQ(s->contentSize(), Size(0, 0));
  EXPECT_EQ(s->texture(), nullptr);
  auto* e = Sprite::createEmpty({1024, 768});
  EXPECT_EQ(e->contentSize(), Size(1024, 768));
}

// A picture the pack lists but cannot give (missing, or not a picture) stands in as a visible
// plate of its listed size, so its hit box stays; the name is logged once. Unlisted names stay
// empty as before.
TEST_F(EngineTest, ListedPicturesThatCannotBeLoadedStandInAtTheirSize) {
  const std::string dir = ::testing::TempDir() + "/biscuit-placeholder";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/broken.png") << "not a picture";
  Director::get().files().setAssetRoot(dir);
  std::vector<std::string> logs;
  Director::get().logSink = [&](const std::string& line) { logs.push_back(line); };
  Director::get().textures().setPlaceholderSizes(
      {{"gone.png", {120, 80}}, {"broken.png", {30, 40}}});

  auto* gone = Sprite::create("gone.png");
  auto* again = Sprite::create("gone.png");
  auto* broken = Sprite::create("broken.png");
  auto* unlisted = Sprite::create("no such picture.png");
  EXPECT_EQ(gone->contentSize(), Size(120, 80));
  EXPECT_EQ(again->texture(), gone->texture());
  EXPECT_EQ(broken->contentSize(), Size(30, 40));
  EXPECT_EQ(unlisted->texture(), nullptr);
  EXPECT_EQ(gone->file(), "gone.png");
  ASSERT_NE(gone->texture(), nullptr);
  EXPECT_EQ(gone->texture()->alphaAt(60, 40), 255);  // plainly there, and hit everywhere
  EXPECT_EQ(logs,
            (std::vector<std::string>{"missing picture gone.png", "broken picture broken.png"}));
  Director::get().logSink = nullptr;
  std::filesystem::remove_all(dir);
}

// The cache keeps what the running scenes show: a scene's own pictures go when it is left
// (at once, or when its transition ends), shared ones and those of a pushed-under scene stay.
TEST_F(EngineTest, PicturesFollowTheScenesThatShowThem) {
  auto& cache = Director::get().textures();
  cache.setPlaceholderSizes(
      {{"menu.png", {8, 8}}, {"shared.png", {8, 8}}, {"bath.png", {8, 8}}, {"craft.png", {8, 8}}});
  auto sceneOf = [](std::initializer_list<const char*> files) {
    auto* s = Scene::create();
    for (const char* f : files) s->addChild(Sprite::create(f));
    return s;
  };
  scene->addChild(Sprite::create("menu.png"));
  scene->addChild(Sprite::create("shared.png"));
  frames(1);
  Director::get().replaceScene(sceneOf({"bath.png", "shared.png"}), TransitionKind::CrossFade, 0.5);
  frames(10);
  // Both scenes are drawn while the fade runs.
  EXPECT_TRUE(cache.holds("menu.png"));
  EXPECT_TRUE(cache.holds("bath.png"));
  seconds(0.5);
  EXPECT_FALSE(cache.holds("menu.png"));
  EXPECT_TRUE(cache.holds("shared.png"));
  EXPECT_TRUE(cache.holds("bath.png"));

  Director::get().pushScene(sceneOf({"craft.png"}));
  frames(2);
  EXPECT_TRUE(cache.holds("craft.png"));
  EXPECT_TRUE(cache.holds("bath.png"));
  Director::get().popScene();
  frames(2);
  EXPECT_FALSE(cache.holds("craft.png"));
  EXPECT_TRUE(cache.holds("bath.png"));
  EXPECT_TRUE(cache.holds("shared.png"));
  EXPECT_EQ(cache.size(), 2u);
}

// Entering a scene lets go at once of the pictures no node holds any more (one the scene going
// swapped away) that the next scene does not name: they need not sit beside the next scene's.
TEST_F(EngineTest, EnteringASceneDropsWhatNothingShowsUnlessItIsNamed) {
  auto& cache = Director::get().textures();
  cache.setPlaceholderSizes(
      {{"dirty.png", {8, 8}}, {"clean.png", {8, 8}}, {"next.png", {8, 8}}, {"kept.png", {8, 8}}});
  auto* sprite = Sprite::create("dirty.png");
  scene->addChild(sprite);
  ASSERT_NE(cache.get("kept.png"), nullptr);
  sprite->setTexture("clean.png");
  frames(1);
  ASSERT_TRUE(cache.holds("dirty.png"));
  Director::get().enterScene(
      Director::Entry::Replace, [] { return Scene::create(); }, {"next.png", "kept.png"},
      TransitionKind::CrossFade, 0.5f);
  EXPECT_FALSE(cache.holds("dirty.png"));
  EXPECT_TRUE(cache.holds("kept.png"));
  EXPECT_TRUE(cache.holds("clean.png"));
}

// Emptying the cache (as taking a photo does) keeps what is on screen: a picture a sprite still
// shows is found again by name, neither decoded a second time nor queued by a prefetch; one
// nothing shows any more is read from its file again.
TEST_F(EngineTest, AnEmptiedCacheFindsThePicturesStillShown) {
  const std::string dir = ::testing::TempDir() + "/biscuit-released";
  std::filesystem::create_directories(dir);
  for (const char* name : {"shown.png", "gone.png"}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
    ASSERT_TRUE(savePngAtomic(s, dir + "/" + name));
    SDL_FreeSurface(s);
  }
  Director::get().files().setAssetRoot(dir);
  auto& cache = Director::get().textures();
  cache.startLoader(PictureLoader::Mode::Slices);
  auto* shown = Sprite::create("shown.png");
  scene->addChild(shown);
  ASSERT_NE(cache.get("gone.png"), nullptr);  // held by the cache alone
  frames(1);

  cache.removeAll();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.releasedCount(), 1u) << "only the picture a sprite shows is still found";
  cache.prefetch({"shown.png", "gone.png"});
  EXPECT_FALSE(cache.loader()->holds("shown.png"));
  EXPECT_TRUE(cache.loader()->holds("gone.png"));
  EXPECT_EQ(Sprite::create("shown.png")->texture(), shown->texture());
  EXPECT_TRUE(cache.holds("shown.png"));
  EXPECT_EQ(cache.releasedCount(), 0u);

  // Let go again, then no longer shown: the next sprite reads the file.
  cache.removeAll();
  EXPECT_EQ(cache.releasedCount(), 1u);
  scene->removeChild(shown);
  frames(1);
  EXPECT_EQ(cache.releasedCount(), 0u);
  auto* again = Sprite::create("shown.png");
  ASSERT_NE(again->texture(), nullptr);
  EXPECT_EQ(again->texture()->alphaAt(4, 4), 255);
  EXPECT_TRUE(cache.holds("shown.png"));
  cache.stopLoader();
  std::filesystem::remove_all(dir);
}

// A scene entered before its pictures are decoded waits for them without a long frame: game
// time stands still while the loader (a worker thread, or slices pumped between frames) decodes,
// the scene is built from the decoded pictures, and what was decoded for it but not taken yet
// stays for it until it goes.
TEST_F(EngineTest, ASceneWaitsForItsPicturesWithTheGameHolding) {
  const std::string dir = ::testing::TempDir() + "/biscuit-loader";
  std::filesystem::create_directories(dir);
  for (const char* name : {"big0.png", "later0.png", "big1.png", "later1.png"}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
    ASSERT_TRUE(savePngAtomic(s, dir + "/" + name));
    SDL_FreeSurface(s);
  }
  for (PictureLoader::Mode mode : {PictureLoader::Mode::Thread, PictureLoader::Mode::Slices}) {
    const std::string n = mode == PictureLoader::Mode::Thread ? "0" : "1";
    const std::string big = "big" + n + ".png", later = "later" + n + ".png";
    Director::get().files().setAssetRoot(dir);
    auto& cache = Director::get().textures();
    cache.setPlaceholderSizes({{big, {640, 480}}, {later, {640, 480}}});
    cache.startLoader(mode);
    frames(1);
    const double asked = Director::get().time();
    Director::get().enterScene(
        Director::Entry::Replace,
        [big] {
          auto* s = Scene::create();
          s->addChild(Sprite::create(big));
          return s;
        },
        {big, later}, TransitionKind::CrossFade, 0.5f);
    EXPECT_TRUE(cache.loader()->holds(big));
    int held = 0;
    do {
      Director::get().step(1.0 / 60.0);
      held += Director::get().isHolding();
      // As the host does: a loader without a thread is pumped between frames; a thread (below
      // the frames' priority) gets the time a holding frame leaves.
      if (mode == PictureLoader::Mode::Slices)
        cache.pumpLoader(0.002);
      else
        cache.waitForLoader(1.0 / 60.0);
    } while (Director::get().isHolding() && held < 100000);
    EXPECT_GT(held, 0) << "the first step cannot have the pictures decoded";
    EXPECT_DOUBLE_EQ(Director::get().time(), asked + 1.0 / 60.0) << "holding passes no time";
    ASSERT_TRUE(Director::get().inTransition());
    auto* shown = dynamic_cast<Sprite*>(Director::get().activeScene()->children()[0].get());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->contentSize(), Size(640, 480));
    EXPECT_EQ(shown->texture()->alphaAt(10, 10), 255);
    EXPECT_FALSE(cache.loader()->holds(big)) << "taken by the build";
    EXPECT_TRUE(cache.loader()->holds(later)) << "kept for the new scene meanwhile";
    seconds(0.6);
    EXPECT_FALSE(Director::get().inTransition());
    EXPECT_TRUE(cache.loader()->holds(later)) << "kept for the scene it was decoded for";
    EXPECT_TRUE(cache.holds(big));
    Director::get().replaceScene(Scene::create());
    frames(2);
    EXPECT_FALSE(cache.loader()->holds(later)) << "dropped once the scene it was for went";
    cache.stopLoader();
    scene = Director::get().runningScene();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng

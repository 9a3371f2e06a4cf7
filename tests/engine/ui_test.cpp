// Widget input: menus of picture items, picture buttons and vertical scroll views.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/sprite.h"
#include "engine/platform/files.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "test_support.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Gives the logs readable words, so a failed comparison prints "began" rather than a number. A
// value outside the four cases falls through to "?", which matches none of the expected logs.
const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  return "?";
}

using Log = std::vector<std::string>;

// One finger's life: where it goes down, where it moves, and how it stops.
struct Gesture {
  // Must hold at least one point, because play() calls front() and back() on it. A single point is
  // a tap: down and up at the same place with no move between.
  std::vector<Vec2> path;  // where it goes down, then each move; it lifts at the last point
  // Replaces only the final lift: the moves are still sent, and the cancel arrives at the last
  // point of the path.
  bool cancel = false;
};

class UiTest : public test::EngineTest {
 protected:
  // The order matters: the base class resets the director first, so the asset root is set on the
  // fresh one, and the pictures are on disk before a derived fixture loads them by name.
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("biscuit_ui_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    Director::get().files().setAssetRoot(dir_.string());
    // Pictures of one widget share a size, so the tests tell them apart by comparing the picture
    // objects. Only big.png differs, which makes a change of picture visible in the content size.
    picture("item.png", 100, 50);
    picture("item_sel.png", 100, 50);
    picture("item_off.png", 100, 50);
    picture("btn.png", 80, 40);
    picture("btn_down.png", 80, 40);
    picture("btn_off.png", 80, 40);
    picture("big.png", 120, 60);
  }
  void TearDown() override {
    EngineTest::TearDown();
    // With an error_code, a failed removal is reported there instead of thrown, so a leftover
    // directory does not fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Writes an opaque w x h PNG into the asset root.
  void picture(const std::string& name, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // ASSERT macros return from the function they stand in, so this helper has to return void. A
    // failure here marks the test as failed but leaves only picture(); SetUp carries on with its
    // next line.
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir_ / name).c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
  }
  // Sends a down at the first point, a move for each later one, then the lift or cancel at the
  // last point again. {200,200}, {400,400} becomes down at 200, move to 400, up at 400, so a
  // release always follows a move to the same spot unless the path has one point.
  void play(const Gesture& g, int finger = 0) {
    events().touchDown(finger, g.path.front());
    for (size_t i = 1; i < g.path.size(); ++i) events().touchMove(finger, g.path[i]);
    if (g.cancel)
      events().touchCancel(finger, g.path.back());
    else
      events().touchUp(finger, g.path.back());
  }
  // The outer braces build the Gesture, the inner ones its one-point path; cancel keeps its
  // default of false.
  void tap(Vec2 p) { play({{p}}); }
  // A listener on the scene itself: it ranks below everything in the scene, so it hears only
  // touches nothing above claimed and swallowed.
  void listenBelow() {
    auto* l = TouchListener::create();
    // Returning true claims the touch, which is what makes its end arrive at onEnded. Moves and
    // cancels have no handler here, so an unclaimed tap or drag logs just "began" and "ended".
    l->onBegan = [this](Touch*) {
      below.push_back("began");
      return true;
    };
    l->onEnded = [this](Touch*) { below.push_back("ended"); };
    events().add(l, scene);
  }
  // Records every phase the button hears and every click.
  void record(Button* b) {
    // Each recorded button writes to the same phases and clicks, so a test with two of them must
    // touch only one at a time. A test that later sets its own handler replaces the one from here
    // and has to log for itself.
    b->setTouchHandler([this](Button*, TouchPhase p) { phases.push_back(phaseName(p)); });
    b->setClickHandler([this](Button*) { ++clicks; });
  }

  fs::path dir_;
  Log below, phases;
  int clicks = 0;
};

// --- Menus --------------------------------------------------------------------------------------

class MenuTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The listener is added before the menu exists and still hears touches after it, since its
    // rank comes from the scene and not from the order of adding.
    listenBelow();
    // No disabled picture is given, which DisabledItemShowsItsDisabledPicture relies on.
    item = MenuItem::create("item.png", "item_sel.png", [this](MenuItem*) { ++fired; });
    item->setPosition(200, 200);  // box 150..250 x 175..225
    menu = Menu::create({item});
    scene->addChild(menu);
  }
  MenuItem* item = nullptr;
  Menu* menu = nullptr;
  int fired = 0;
};

// The menu sits at the origin, so an item's position is also its place in the scene.
TEST_F(MenuTest, ItemTakesItsSizeFromTheNormalPictureAndIsCentred) {
  EXPECT_EQ(item->contentSize(), Size(100, 50));
  EXPECT_EQ(item->anchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(menu->position(), Vec2(0, 0));
  item->setNormalImage("big.png");
  EXPECT_EQ(item->contentSize(), Size(120, 60));
}

TEST_F(MenuTest, ItemFiresOnlyWhenTheTouchThatBeganOnItIsReleasedOnIt) {
  struct Case {
    const char* name;
    Gesture gesture;
    int fires;
    bool belowHearsIt;
  };
  // The edge case touches the lowest corner of the box, 200 - 100/2 = 150 and 200 - 50/2 = 175, so
  // these edges count as inside. In the cancelled case the finger is still on the item, so the
  // cancel alone must stop it from firing.
  const Case cases[] = {
      {"tap", {{{200, 200}}}, 1, false},
      {"tap on the box edge", {{{150, 175}}}, 1, false},
      {"released off the item", {{{200, 200}, {400, 400}}}, 0, false},
      {"moved off and back", {{{200, 200}, {400, 400}, {210, 205}}}, 1, false},
      {"began beside it, released on it", {{{400, 400}, {200, 200}}}, 0, true},
      {"cancelled on the item", {{{200, 200}, {205, 200}}, true}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fired = 0;
    below.clear();
    play(c.gesture);
    EXPECT_EQ(fired, c.fires);
    // A touch that began on the item stays claimed wherever it goes, so the scene hears nothing
    // even when the item does not fire.
    EXPECT_EQ(!below.empty(), c.belowHearsIt);
    EXPECT_FALSE(item->isSelected());
  }
}

TEST_F(MenuTest, ShowsTheSelectedPictureOnlyWhileTheFingerIsOnTheItem) {
  EXPECT_EQ(item->currentImage(), item->normalImage());
  events().touchDown(0, {200, 200});
  EXPECT_EQ(item->currentImage(), item->selectedImage());
  events().touchMove(0, {400, 400});
  EXPECT_EQ(item->currentImage(), item->normalImage());
  events().touchMove(0, {200, 210});
  EXPECT_EQ(item->currentImage(), item->selectedImage());
  events().touchUp(0, {200, 210});
  EXPECT_EQ(item->currentImage(), item->normalImage());
  EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, ItemsThatAreNotShownOrEnabledLetTheTouchThrough) {
  struct Case {
    const char* name;
    std::function<void(MenuItem*, Menu*, Node*)> setup;
  };
  const Case cases[] = {
      {"hidden item", [](MenuItem* i, Menu*, Node*) { i->setVisible(false); }},
      {"hidden menu", [](MenuItem*, Menu* m, Node*) { m->setVisible(false); }},
      {"hidden ancestor", [](MenuItem*, Menu*, Node* p) { p->setVisible(false); }},
      {"ancestor of scale 0", [](MenuItem*, Menu*, Node* p) { p->setScale(0); }},
      {"ancestor of x scale 0", [](MenuItem*, Menu*, Node* p) { p->setScaleX(0); }},
      {"item of scale 0", [](MenuItem* i, Menu*, Node*) { i->setScale(0); }},
      {"item of y scale 0", [](MenuItem* i, Menu*, Node*) { i->setScaleY(0); }},
      {"disabled item", [](MenuItem* i, Menu*, Node*) { i->setEnabled(false); }},
      {"disabled menu", [](MenuItem*, Menu* m, Node*) { m->setEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The parent sits where the item shows, so a parent of scale 0 shrinks everything onto the
    // touched point.
    auto* parent = Node::create();
    parent->setPosition(600, 300);
    auto* i = MenuItem::create("item.png", "item_sel.png", [this](MenuItem*) { ++fired; });
    i->setPosition(600, 300);
    auto* m = Menu::create({i});
    // Undoes the parent's offset: the item shows at 600 - 600 + 600 = 600 and 300 - 300 + 300 =
    // 300. The fixture's own item at (200, 200) is well clear of that point.
    m->setPosition(-600, -300);
    parent->addChild(m);
    scene->addChild(parent, 5);
    // Runs once everything is in the scene, so each case checks a change made to a live menu.
    c.setup(i, m, parent);
    fired = 0;
    below.clear();
    // Exactly on the item's position: even a box shrunk to a point there must not be hit.
    tap({600, 300});
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(below, (Log{"began", "ended"}));
    parent->removeFromParent();
  }
}

TEST_F(MenuTest, DisabledItemShowsItsDisabledPicture) {
  // This item is never added to the scene; which picture it shows depends on its enabled state
  // alone.
  auto* i = MenuItem::create("item.png", "item_sel.png", "item_off.png", {});
  EXPECT_EQ(i->currentImage(), i->normalImage());
  i->setEnabled(false);
  EXPECT_EQ(i->currentImage(), i->disabledImage());
  // Without a disabled picture the normal one stays.
  item->setEnabled(false);
  EXPECT_EQ(item->currentImage(), item->normalImage());
}

TEST_F(MenuTest, OfOverlappingMenusTheOneDrawnLastWins) {
  Log log;
  auto newItem = [&](const char* name) {
    // The name is captured by value because the callback runs after newItem has returned; the log
    // is a local of the test and outlives the taps.
    auto* i = MenuItem::create("item.png", {}, [&log, name](MenuItem*) { log.push_back(name); });
    i->setPosition(800, 500);
    return i;
  };
  MenuItem* lowerItem = newItem("lower");
  MenuItem* upperItem = newItem("upper");
  Menu* lower = Menu::create({lowerItem});
  Menu* upper = Menu::create({upperItem});
  scene->addChild(lower, 90);
  scene->addChild(upper, 99);
  tap({800, 500});
  EXPECT_EQ(log, (Log{"upper"}));
  // The upper item moves away: the one beneath is uncovered.
  upper->setPosition(300, 0);
  // The upper item is now centred at x 800 + 300 = 1100 and spans 1050..1150, so the tap misses
  // it.
  tap({800, 500});
  EXPECT_EQ(log, (Log{"upper", "lower"}));
  upper->setPosition(0, 0);
  upperItem->setVisible(false);
  tap({800, 500});
  EXPECT_EQ(log, (Log{"upper", "lower", "lower"}));
  // Equal z-orders: the menu added later is drawn last.
  upperItem->setVisible(true);
  upper->setLocalZOrder(90);
  tap({800, 500});
  EXPECT_EQ(log, (Log{"upper", "lower", "lower", "upper"}));
  // One of the two menus took each of the four taps, so none fell through to the scene.
  EXPECT_TRUE(below.empty());
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
  // The menu leaves the scene while its own touch is still being delivered, and that delivery has
  // to survive it. The first tap was claimed, so the single pair in below comes from the second
  // one.
  item->setCallback([this](MenuItem*) {
    ++fired;
    menu->removeFromParent();
  });
  tap({200, 200});
  EXPECT_EQ(fired, 1);
  tap({200, 200});
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(below, (Log{"began", "ended"}));
}

TEST_F(MenuTest, ItemsMadeFromEmptySpritesUseTheirSize) {
  auto* i = MenuItem::createWithSprites(Sprite::createEmpty({40, 40}), nullptr, nullptr,
                                        [this](MenuItem*) { ++fired; });
  i->setPosition(700, 100);
  // The menu is already in the scene, so this also checks that an item added late can be touched.
  menu->addItem(i);
  EXPECT_EQ(i->contentSize(), Size(40, 40));
  // The box is 700 ± 20 by 100 ± 20, that is 680..720 x 80..120: this tap is one point inside the
  // corner, the next two points past the right side.
  tap({719, 119});
  tap({722, 100});  // beside it
  EXPECT_EQ(fired, 1);
}

// --- Buttons ------------------------------------------------------------------------------------

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    listenBelow();
    button = Button::create("btn.png", "btn_down.png", "btn_off.png");
    button->setPosition(300, 300);  // box 260..340 x 280..320
    record(button);
    scene->addChild(button);
  }
  Button* button = nullptr;
};

TEST_F(ButtonTest, PhasesOfATouch) {
  struct Case {
    const char* name;
    Gesture gesture;
    Log phases;
    int clicks;
  };
  // A touch that began on the button closes with "ended" and a click, or with "cancelled" and no
  // click; where it is released decides, not where it went meanwhile. The cancelled case repeats
  // its point, which shows that a move to the same place is still reported.
  const Case cases[] = {
      {"tap", {{{300, 300}}}, {"began", "ended"}, 1},
      {"moved on it",
       {{{300, 300}, {310, 305}, {320, 310}}},
       {"began", "moved", "moved", "ended"},
       1},
      {"released off it", {{{300, 300}, {500, 500}}}, {"began", "moved", "cancelled"}, 0},
      {"off and back",
       {{{300, 300}, {500, 500}, {300, 300}}},
       {"began", "moved", "moved", "ended"},
       1},
      {"cancelled", {{{300, 300}, {300, 300}}, true}, {"began", "moved", "cancelled"}, 0},
      {"began beside it", {{{400, 300}, {300, 300}}}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    phases.clear();
    clicks = 0;
    play(c.gesture);
    EXPECT_EQ(phases, c.phases);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FALSE(button->isHighlighted());
  }
}

TEST_F(ButtonTest, KeepsWhereItsTouchBeganMovedAndEnded) {
  // play() would send a move to the release point first, so the events are sent by hand. The
  // button must judge the release by the position of the lift itself: (500, 10) is off it, hence
  // "cancelled", while the move position stays at (280, 295).
  events().touchDown(0, {270, 290});
  events().touchMove(0, {280, 295});
  events().touchUp(0, {500, 10});  // lifted far away without a move event
  EXPECT_EQ(phases, (Log{"began", "moved", "cancelled"}));
  EXPECT_EQ(button->touchBeganPosition(), Vec2(270, 290));
  EXPECT_EQ(button->touchMovePosition(), Vec2(280, 295));
  EXPECT_EQ(button->touchEndPosition(), Vec2(500, 10));
}

TEST_F(ButtonTest, ClaimsAndSwallowsOnlyWhileEnabledAndTouchEnabled) {
  tap({300, 300});
  EXPECT_TRUE(below.empty());

  button->setTouchEnabled(false);
  tap({300, 300});
  EXPECT_EQ(below, (Log{"began", "ended"}));
  EXPECT_EQ(button->currentPicture(), button->normalPicture());

  // Touch is switched back on first, so that being disabled is the only reason for the next tap to
  // pass through.
  button->setTouchEnabled(true);
  button->setEnabled(false);
  EXPECT_EQ(button->currentPicture(), button->disabledPicture());
  tap({300, 300});
  EXPECT_EQ(below, (Log{"began", "ended", "began", "ended"}));

  // The logs were never cleared, so this shows that only the first of the three taps reached the
  // button.
  EXPECT_EQ(phases, (Log{"began", "ended"}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ASecondFingerOnAPressedButtonIsSwallowedAndIgnored) {
  events().touchDown(0, {300, 300});
  // Finger 1 makes a whole gesture on the button while finger 0 holds it. Its release must neither
  // click nor end the press, and its touch must not leak to the scene.
  play({{{310, 300}, {320, 300}}}, 1);
  EXPECT_TRUE(below.empty());
  EXPECT_TRUE(button->isHighlighted());
  events().touchUp(0, {300, 300});
  EXPECT_EQ(phases, (Log{"began", "ended"}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, DisabledOrTouchDisabledWhilePressedEndsInCancel) {
  events().touchDown(0, {300, 300});
  button->setTouchEnabled(false);
  // Released on the button, so this would have been a click had touch not been switched off during
  // the press.
  events().touchUp(0, {300, 300});
  EXPECT_EQ(phases, (Log{"began", "cancelled"}));
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, PressShowsThePressedPictureZoomedAndLeavesTheNodeAlone) {
  button->setScale(0.9f);  // the game's own scale (a pulse, say) is never touched
  events().touchDown(0, {300, 300});
  EXPECT_EQ(button->currentPicture(), button->pressedPicture());
  // The zoom is applied to the shown picture and not to the button, whose own scale of 0.9 is
  // checked again at the end.
  EXPECT_FLOAT_EQ(button->currentPicture()->scale(), 1.1f);
  events().touchMove(0, {500, 500});
  EXPECT_EQ(button->currentPicture(), button->normalPicture());
  EXPECT_FLOAT_EQ(button->currentPicture()->scale(), 1.0f);
  events().touchMove(0, {300, 300});
  EXPECT_FLOAT_EQ(button->currentPicture()->scale(), 1.1f);
  events().touchUp(0, {300, 300});
  EXPECT_EQ(button->currentPicture(), button->normalPicture());
  EXPECT_FLOAT_EQ(button->currentPicture()->scale(), 1.0f);
  EXPECT_FLOAT_EQ(button->scale(), 0.9f);
  // The zoom is set at once and not by an action, so the scales above can be checked without
  // stepping the clock.
  EXPECT_EQ(button->numberOfRunningActions(), 0u);

  // Zoom scale 0, and no pressed picture: the normal picture at its size.
  auto* plain = Button::create("btn.png");
  plain->setZoomScale(0);
  plain->setPosition(600, 300);
  scene->addChild(plain);
  events().touchDown(1, {600, 300});
  EXPECT_EQ(plain->currentPicture(), plain->normalPicture());
  EXPECT_FLOAT_EQ(plain->currentPicture()->scale(), 1.0f);
  events().touchUp(1, {600, 300});
}

TEST_F(ButtonTest, LoadTexturesChangesThePicturesAndTheSize) {
  EXPECT_EQ(button->contentSize(), Size(80, 40));
  button->loadTextures("big.png", "", "");
  EXPECT_EQ(button->contentSize(), Size(120, 60));
  EXPECT_EQ(button->pressedPicture(), nullptr);
  // The box grew from 260..340 x 280..320 to 240..360 x 270..330, so this point proves that the
  // hit area follows the new picture.
  tap({355, 325});  // inside the bigger box only
  EXPECT_EQ(phases, (Log{"began", "ended"}));
  // A picture that cannot be loaded leaves the button with no size instead of keeping the former
  // 120 x 60.
  button->loadTextureNormal("missing.png");
  EXPECT_EQ(button->contentSize(), Size(0, 0));
}

// Unrotated, the button covers 450..550 x 290..310; turned by 90 it covers 490..510 x 250..350, so
// (545, 300) is lost and (500, 255) gained. At 45 degrees the point (540, 340) lies inside the
// upright box around the button, yet is about 56.6 from the centre, beyond the corners at about
// 51.
TEST_F(ButtonTest, HitTestUsesTheButtonsOwnSpace) {
  struct Case {
    const char* name;
    std::function<void(Button*, Node*)> setup;
    // In world points. Scale 2 makes the half width 100, so 95 to the right hits; scale 0.5 makes
    // it 25, so 30 misses. A parent of scale 0 collapses the button onto the origin, and even a
    // touch exactly there must miss.
    Vec2 touch;
    bool hit;
  };
  // A 100 x 20 button at (500, 300) inside a parent at the origin.
  const Case cases[] = {
      {"plain, near the right end", [](Button*, Node*) {}, {545, 300}, true},
      {"rotated 90, near the old right end",
       [](Button* b, Node*) { b->setRotation(90); },
       {545, 300},
       false},
      {"rotated 90, below the centre",
       [](Button* b, Node*) { b->setRotation(90); },
       {500, 255},
       true},
      {"rotated 45, in the box's corner",
       [](Button* b, Node*) { b->setRotation(45); },
       {540, 340},
       false},
      {"scaled 2", [](Button* b, Node*) { b->setScale(2); }, {595, 300}, true},
      {"scaled 0.5", [](Button* b, Node*) { b->setScale(0.5f); }, {530, 300}, false},
      {"mirrored by a negative scale",
       [](Button* b, Node*) { b->setScaleX(-1); },
       {545, 300},
       true},
      {"parent of scale 0", [](Button*, Node* p) { p->setScale(0); }, {0, 0}, false},
      {"parent of scale 0, at its centre",
       [](Button*, Node* p) { p->setScale(0); },
       {500, 300},
       false},
      {"hidden parent", [](Button*, Node* p) { p->setVisible(false); }, {500, 300}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* parent = Node::create();
    // No pictures: a hit area from a content size set directly.
    auto* b = Button::create();
    b->setContentSize({100, 20});
    b->setPosition(500, 300);
    // The fixture's button also writes to phases, but its box of 260..340 x 280..320 contains none
    // of the touched points.
    record(b);
    parent->addChild(b);
    scene->addChild(parent, 3);
    c.setup(b, parent);
    phases.clear();
    tap(c.touch);
    EXPECT_EQ(b->hitTest(c.touch), c.hit);
    EXPECT_EQ(phases, (c.hit ? Log{"began", "ended"} : Log{}));
    parent->removeFromParent();
  }
}

TEST_F(ButtonTest, HandlersMayRemoveTheButton) {
  button->setClickHandler([this](Button* b) {
    ++clicks;
    b->removeFromParent();
  });
  tap({300, 300});
  EXPECT_EQ(clicks, 1);
  tap({300, 300});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(below, (Log{"began", "ended"}));

  auto* other = Button::create("btn.png");
  other->setPosition(600, 300);
  other->setTouchHandler([](Button* b, TouchPhase p) {
    // Removed on the very first phase, so the move and the lift have no button left to go to. They
    // must not turn up at the scene either: below still holds only the pair from the earlier tap.
    if (p == TouchPhase::Began) b->removeFromParent();
  });
  scene->addChild(other);
  play({{{600, 300}, {601, 300}}});
  EXPECT_EQ(below, (Log{"began", "ended"}));
}

TEST_F(ButtonTest, TheTopmostOfOverlappingButtonsTakesTheTouch) {
  auto* top = Button::create("btn.png");
  // Covers 270..350, so (300, 300) lies on both buttons and only the z-order decides.
  top->setPosition(310, 300);
  int topClicks = 0;
  top->setClickHandler([&](Button*) { ++topClicks; });
  scene->addChild(top, 1);
  tap({300, 300});
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(clicks, 0);
  top->setScale(0);  // shrunk away: the one beneath takes touches again
  tap({300, 300});
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(clicks, 1);
}

// --- Scroll views -------------------------------------------------------------------------------

// A 200 x 300 view at (100, 100) over 900 points of content, showing its top: the container's
// y is 300 - 900 = -600.
class ScrollViewTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    listenBelow();
    holder = Node::create();
    scene->addChild(holder);
    view = ScrollView::create({200, 300});
    view->setPosition(100, 100);
    view->setInnerContainerSize({200, 900});
    holder->addChild(view);
    // At container y 750: view y 150, world (200, 250).
    inside = Button::create("btn.png");
    inside->setPosition(100, 750);
    record(inside);
    // addChild hands the button to the inner container, so its position is in container
    // coordinates and it moves with the content.
    view->addChild(inside);
    // At container y 560: view y -40, world (150, 60), below the visible rectangle.
    clipped = Button::create("btn.png");
    clipped->setPosition(50, 560);
    // Has its own counter, so that a hit on this button is not mistaken for one on the inside
    // button.
    clipped->setClickHandler([this](Button*) { ++clippedClicks; });
    view->addChild(clipped);
  }
  Node* holder = nullptr;
  ScrollView* view = nullptr;
  Button* inside = nullptr;
  Button* clipped = nullptr;
  int clippedClicks = 0;
};

TEST_F(ScrollViewTest, StartsAtTheTopWithTheContentInItsContainer) {
  EXPECT_EQ(inside->parent(), view->innerContainer());
  EXPECT_EQ(view->innerContainerSize(), Size(200, 900));
  EXPECT_FLOAT_EQ(view->scrollOffset(), -600);
  EXPECT_FLOAT_EQ(view->topOffset(), -600);
  EXPECT_TRUE(view->clipsChildren());
  EXPECT_EQ(view->clipRectWorld(), Rect(100, 100, 200, 300));
  // A container smaller than the view is stretched to it.
  view->setInnerContainerSize({100, 100});
  EXPECT_EQ(view->innerContainerSize(), Size(200, 300));
  // Both heights are now 300, so the top offset is 300 - 300 = 0 and there is nothing to scroll.
  EXPECT_FLOAT_EQ(view->scrollOffset(), 0);
}

TEST_F(ScrollViewTest, EndPositionIsKnownBeforeTheButtonsEndedHandlerRuns) {
  Vec2 seen{-1, -1};
  // Replaces the recording handler, hence the push to phases; the click handler from record()
  // stays. For seen to be right, the view must take in the lift before the button hears of it.
  inside->setTouchHandler([&](Button*, TouchPhase p) {
    phases.push_back(phaseName(p));
    if (p == TouchPhase::Ended) seen = view->touchEndPosition();
  });
  play({{{200, 250}, {203, 252}, {205, 253}}});
  EXPECT_EQ(phases, (Log{"began", "moved", "moved", "ended"}));
  EXPECT_EQ(seen, Vec2(205, 253));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(view->touchBeganPosition(), Vec2(200, 250));
  EXPECT_TRUE(below.empty());  // the button swallowed it
}

TEST_F(ScrollViewTest, DragOfMoreThanAFewPointsTurnsAPressIntoAScroll) {
  struct Case {
    const char* name;
    std::vector<float> dys;  // finger moves, relative to where it went down
    Log phases;
    float offset;
  };
  // The offset is -600 plus the finger's last distance from its start, with nothing taken off for
  // the first few points: 20, 60, 10 ends at -590. Once the press has turned into a scroll the
  // button hears "cancelled" and then nothing more, not even the release.
  const Case cases[] = {
      {"5 points: still a press", {5}, {"began", "moved", "ended"}, -600},
      {"7 points: still a press", {3, 7}, {"began", "moved", "moved", "ended"}, -600},
      {"20 points up in one move", {20}, {"began", "cancelled"}, -580},
      {"20 points up in steps", {4, 12, 20}, {"began", "moved", "cancelled"}, -580},
      {"up and back down", {20, 60, 10}, {"began", "cancelled"}, -590},
      {"20 points down at the top: held there", {-20}, {"began", "cancelled"}, -600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the scroll left by the case before, as every expected offset counts from -600.
    view->jumpToTop();
    phases.clear();
    clicks = 0;
    Gesture g{{{200, 250}}};
    for (float dy : c.dys) g.path.push_back({200, 250 + dy});
    play(g);
    EXPECT_EQ(phases, c.phases);
    EXPECT_EQ(clicks, c.phases.back() == "ended" ? 1 : 0);
    EXPECT_FLOAT_EQ(view->scrollOffset(), c.offset);
    EXPECT_FALSE(view->isDragging());
  }
}

TEST_F(ScrollViewTest, ContentOutsideTheVisibleRectangleCannotBeHit) {
  // The button has a real size, so the miss below comes from the clipping and not from an empty
  // box.
  EXPECT_TRUE(clipped->boundingBox().size.width > 0);
  tap({150, 60});  // on the clipped button, below the view
  EXPECT_EQ(clippedClicks, 0);
  EXPECT_EQ(below, (Log{"began", "ended"}));

  // A menu item in the container is clipped the same way.
  int itemFired = 0;
  auto* item = MenuItem::create("item.png", {}, [&](MenuItem*) { ++itemFired; });
  item->setPosition(150, 540);  // world (250, 40)
  view->addChild(Menu::create({item}));
  tap({250, 40});
  EXPECT_EQ(itemFired, 0);

  // Scrolled into view, both can be hit.
  view->setScrollOffset(-500);  // clipped button at world (150, 160), item at (250, 140)
  tap({150, 160});
  tap({250, 140});
  EXPECT_EQ(clippedClicks, 1);
  EXPECT_EQ(itemFired, 1);
}

TEST_F(ScrollViewTest, TouchesOnEmptyAreasScrollButAreNotSwallowed) {
  play({{{150, 350}, {150, 360}, {150, 390}}});
  EXPECT_EQ(below, (Log{"began", "ended"}));
  EXPECT_FLOAT_EQ(view->scrollOffset(), -560);
  EXPECT_EQ(view->touchEndPosition(), Vec2(150, 390));
  // Outside the view nothing scrolls.
  play({{{50, 350}, {50, 390}}});
  EXPECT_FLOAT_EQ(view->scrollOffset(), -560);
}

TEST_F(ScrollViewTest, HiddenOrTouchDisabledViews) {
  view->setVisible(false);
  play({{{200, 250}, {200, 290}}});
  EXPECT_TRUE(phases.empty());
  EXPECT_FLOAT_EQ(view->scrollOffset(), -600);

  // Not touch-enabled: no scrolling, yet the buttons inside still work.
  view->setVisible(true);
  view->setTouchEnabled(false);
  play({{{150, 350}, {150, 390}}});
  EXPECT_FLOAT_EQ(view->scrollOffset(), -600);
  // The lift at y 290 is above the button's box, which ends at 270. The "moved" shows that no
  // scroll took over the press; with a scrolling view it would be "began", "cancelled".
  play({{{200, 250}, {200, 290}}});
  EXPECT_EQ(phases, (Log{"began", "moved", "cancelled"}));  // released off the button
}

TEST_F(ScrollViewTest, ScrollsInItsOwnSpaceUnderAScaledParent) {
  holder->setScale(0.5f);  // about the origin: the view shows at (50, 50), 100 x 150
  EXPECT_EQ(view->clipRectWorld(), Rect(50, 50, 100, 150));
  play({{{100, 100}, {100, 120}}});  // 20 world points = 40 of the view's
  EXPECT_FLOAT_EQ(view->scrollOffset(), -560);
}

TEST_F(ScrollViewTest, BounceLetsADragOvershootAndSpringsBack) {
  view->setBounceEnabled(true);
  play({{{150, 350}, {150, 330}, {150, 310}}});  // 40 points down at the top
  EXPECT_FLOAT_EQ(view->scrollOffset(), -620);   // half the overshoot
  // The spring starts at the lift, but no frame has passed yet, so the offset above is still the
  // one the drag left.
  EXPECT_TRUE(view->isAutoScrolling());
  frames(18);  // 0.3 s
  EXPECT_FLOAT_EQ(view->scrollOffset(), -600);
  EXPECT_FALSE(view->isAutoScrolling());
}

TEST_F(ScrollViewTest, ScrollToBottomArrivesOnTime) {
  for (bool attenuated : {false, true}) {
    SCOPED_TRACE(attenuated ? "attenuated" : "constant speed");
    view->jumpToTop();
    view->scrollToBottom(0.5f, attenuated);
    // Constant speed covers half of the 600 points: -600 + 300 = -300. Attenuated covers 1 - 0.125
    // = 0.875 of them: -600 + 525 = -75.
    frames(15);  // half the time
    if (attenuated)
      EXPECT_NEAR(view->scrollOffset(), -75, 0.5);  // 1 - (1 - 0.5)^3 of the way
    else
      EXPECT_NEAR(view->scrollOffset(), -300, 0.5);
    // Now at frame 29 of 30, where the glide must still be short of its end. Attenuated, only 600
    // / 30^3, about 0.02 points, remain.
    frames(14);
    EXPECT_LT(view->scrollOffset(), 0);
    EXPECT_TRUE(view->isAutoScrolling());
    frames(1);
    EXPECT_FLOAT_EQ(view->scrollOffset(), 0);
    EXPECT_FALSE(view->isAutoScrolling());
    frames(5);
    EXPECT_FLOAT_EQ(view->scrollOffset(), 0);
  }
  // With a duration of 0 the view arrives within the call, without a frame being stepped.
  view->scrollToTop(0, true);
  EXPECT_FLOAT_EQ(view->scrollOffset(), -600);
}

TEST_F(ScrollViewTest, DragStopsAGlideButATapDoesNot) {
  view->scrollToBottom(1.0f, false);
  frames(30);  // half-way: -300
  // At offset -300 the clipped button has come into view at world (150, 360), so this tap lands on
  // a button and the glide must still go on.
  tap({150, 350});
  frames(1);
  EXPECT_TRUE(view->isAutoScrolling());
  play({{{150, 350}, {150, 370}}});
  EXPECT_FALSE(view->isAutoScrolling());
  float held = view->scrollOffset();
  // As long as the whole glide would have taken, so any motion left over would show.
  frames(60);
  EXPECT_FLOAT_EQ(view->scrollOffset(), held);
}

TEST_F(ScrollViewTest, GlideRequestedBeforeTheSceneRunsWaitsForIt) {
  // The view has no parent at first, so the Ptr keeps it alive across the frames stepped before it
  // is added.
  Ptr<ScrollView> v = ScrollView::create({100, 100});
  v->setInnerContainerSize({100, 400});
  v->scrollToBottom(0.5f, false);
  // Longer than the 30 frames the glide needs, so it would have finished had it been running.
  // After the view is added, the full 30 frames carry it from 100 - 400 = -300 to 0.
  frames(40);  // not in the running scene: stands still
  EXPECT_FLOAT_EQ(v->scrollOffset(), -300);
  scene->addChild(v.get());
  frames(30);
  EXPECT_FLOAT_EQ(v->scrollOffset(), 0);
}

}  // namespace
}  // namespace eng

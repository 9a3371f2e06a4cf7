// The host's input mapping: SDL mouse, finger, key and window events pushed into the queue
// become the right touches, keys and background/foreground changes.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/host_bridge.h"
#include "engine/core/director.h"
#include "host/desktop_host.h"

namespace host {
namespace {

// The tests push made-up SDL events into the queue, let pumpEvents drain them in order, and
// compare what the listeners of an empty scene noted down. Touches land in seen, in canvas points
// with y up, and keys land in keys as letters. A fixture test calls start first, because that
// builds the host and the listeners at the window size the test wants. The Letterbox test stands
// apart and checks the rectangle arithmetic with no host at all.
struct Seen {
  char phase;  // b(egan) m(oved) e(nded) c(ancelled)
  int finger;
  eng::Vec2 at;
};

class InputTest : public ::testing::Test {
 protected:
  // Called by each test instead of SetUp so that the window size can vary. The director is reset
  // before the host is built on it, and the listeners are attached to the scene before it runs.
  // One step is then taken, so the scene is running before input is pushed.
  void start(int w = 1136, int h = 640) {
    eng::Director::reset();
    dataDir =
        std::filesystem::temp_directory_path() / ("biscuit-input-" + std::to_string(::getpid()));
    Options o;
    o.headless = true;
    o.width = w;
    o.height = h;
    o.dataDir = dataDir.string();
    desktop = std::make_unique<DesktopHost>(o);
    std::string error;
    ASSERT_TRUE(desktop->init(error)) << error;
    auto& d = eng::Director::get();
    auto* scene = eng::Scene::create();
    auto* touches = eng::TouchListener::create();
    touches->onBegan = [this](eng::Touch* t) {
      seen.push_back({'b', t->id(), t->location()});
      return true;
    };
    touches->onMoved = [this](eng::Touch* t) { seen.push_back({'m', t->id(), t->location()}); };
    touches->onEnded = [this](eng::Touch* t) { seen.push_back({'e', t->id(), t->location()}); };
    touches->onCancelled = [this](eng::Touch* t) { seen.push_back({'c', t->id(), t->location()}); };
    d.events().add(touches, scene);
    auto* keysListener = eng::KeyListener::create();
    keysListener->onPressed = [this](eng::Key k) {
      // Back is noted in capitals and any other key in lower case, so an unwanted key shows up in
      // the string instead of vanishing.
      keys.push_back(k == eng::Key::Back ? 'P' : 'p');
    };
    keysListener->onReleased = [this](eng::Key k) {
      keys.push_back(k == eng::Key::Back ? 'R' : 'r');
    };
    d.events().add(keysListener, scene);
    d.runWithScene(scene);
    d.step(1.0 / 60);
    // Creating the host can queue window events of its own. Dropping them leaves the test's events
    // as the only ones pumped.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    // SDL keeps the modifier state globally, so a Ctrl set by one test would otherwise still be
    // held in the next.
    SDL_SetModState(KMOD_NONE);
    desktop.reset();
    eng::Director::reset();
    std::filesystem::remove_all(dataDir);
  }

  // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it and a
  // negative value is an error. SDL copies the event, so the local may go.
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // Motion and button events are different members of the SDL_Event union, so the position has
    // to go into the one that matches the type.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = 0;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = 0;
    }
    push(e);
  }
  // nx and ny are fractions of the window from its top left corner, as SDL reports fingers, not
  // pixels.
  static void finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    push(e);
  }
  static void key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    push(e);
  }
  // For SIZE_CHANGED a and b are the new width and height; the other events used here leave them
  // 0.
  static void window(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    push(e);
  }

  // The phase and finger of every touch event seen, in order.
  std::vector<std::pair<char, int>> phasesAndFingers() const {
    // Positions are left out so that a whole gesture can be compared with a literal list; tests
    // check the points separately.
    std::vector<std::pair<char, int>> order;
    for (auto& s : seen) order.emplace_back(s.phase, s.finger);
    return order;
  }

  std::filesystem::path dataDir;
  std::unique_ptr<DesktopHost> desktop;
  std::vector<Seen> seen;
  std::vector<char> keys;
};

TEST_F(InputTest, MouseIsFingerZeroInCanvasPointsWithYUp) {
  start();
  mouse(SDL_MOUSEBUTTONDOWN, 100, 40);
  mouse(SDL_MOUSEMOTION, 200, 140);
  mouse(SDL_MOUSEBUTTONUP, 300, 640);
  // Motion without a pressed button is no touch.
  mouse(SDL_MOUSEMOTION, 10, 10);
  desktop->pumpEvents();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].phase, 'b');
  EXPECT_EQ(seen[0].finger, 0);
  EXPECT_FLOAT_EQ(seen[0].at.x, 100);
  // The window has the size of the canvas, so only y is flipped: 640 - 40 = 600.
  EXPECT_FLOAT_EQ(seen[0].at.y, 600);
  EXPECT_EQ(seen[1].phase, 'm');
  EXPECT_FLOAT_EQ(seen[1].at.y, 500);
  EXPECT_EQ(seen[2].phase, 'e');
  EXPECT_FLOAT_EQ(seen[2].at.x, 300);
  EXPECT_FLOAT_EQ(seen[2].at.y, 0);
}

TEST_F(InputTest, OtherWindowSizesMapOntoTheWholeCanvas) {
  start(2340, 1080);
  // The top right corner and then the centre. Each axis has its own scale, 1136/2340 and 640/1080,
  // so the whole window covers the whole canvas although the shapes differ.
  mouse(SDL_MOUSEBUTTONDOWN, 2340, 0);
  mouse(SDL_MOUSEBUTTONUP, 1170, 540);
  desktop->pumpEvents();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FLOAT_EQ(seen[0].at.x, 1136);
  EXPECT_FLOAT_EQ(seen[0].at.y, 640);
  EXPECT_FLOAT_EQ(seen[1].at.x, 568);
  EXPECT_FLOAT_EQ(seen[1].at.y, 320);
}

TEST_F(InputTest, ResizedWindowKeepsTheStartAspectWithBars) {
  start();
  // Twice as wide: the picture is 1136 x 640 in the middle with 568-pixel bars left and right.
  window(SDL_WINDOWEVENT_SIZE_CHANGED, 2272, 640);
  // The left bar is taken off before scaling: 568 - 568 = 0, 1704 - 568 = 1136 and 1136 - 568 =
  // 568. The resize was queued first, so it is already in force for these.
  mouse(SDL_MOUSEBUTTONDOWN, 568, 0);       // left edge of the picture, top
  mouse(SDL_MOUSEMOTION, 568 + 1136, 640);  // right edge, bottom
  mouse(SDL_MOUSEBUTTONUP, 1136, 320);      // centre
  desktop->pumpEvents();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen[0].at.x, 0);
  EXPECT_FLOAT_EQ(seen[0].at.y, 640);
  EXPECT_FLOAT_EQ(seen[1].at.x, 1136);
  EXPECT_FLOAT_EQ(seen[1].at.y, 0);
  EXPECT_FLOAT_EQ(seen[2].at.x, 568);
  EXPECT_FLOAT_EQ(seen[2].at.y, 320);
}

TEST(Letterbox, CentresTheLargestBoxOfTheAspect) {
  struct Case {
    int w, h, aw, ah;
    SDL_Rect want;
  };
  // In the fourth case height is the limit: 1080 * 2048 / 1536 = 1440 wide, and the spare 480 is
  // split into 240 on each side. In the last one width is the limit: 800 * 1080 / 2340 = 369.2
  // gives 369, and half of the spare 431 gives 215, both rounded down.
  const Case cases[] = {
      {1136, 640, 1136, 640, {0, 0, 1136, 640}},    {2272, 640, 1136, 640, {568, 0, 1136, 640}},
      {1136, 1280, 1136, 640, {0, 320, 1136, 640}}, {1920, 1080, 2048, 1536, {240, 0, 1440, 1080}},
      {800, 800, 2340, 1080, {0, 215, 800, 369}},
  };
  for (const auto& c : cases) {
    SDL_Rect r = letterbox(c.w, c.h, c.aw, c.ah);
    EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h;
  }
}

TEST_F(InputTest, CtrlDragIsATwoFingerGestureMirroredAroundThePressPoint) {
  start();
  // One finger at a time until the game asks the host for more.
  EXPECT_EQ(eng::Director::get().events().maxTouches(), 1);
  // Raises the touch limit through the game's own host call; with the limit at 1 the mirrored
  // finger would not appear.
  AdCall_Jni::EnableMultyTouch();
  SDL_SetModState(KMOD_LCTRL);
  mouse(SDL_MOUSEBUTTONDOWN, 568, 320);
  mouse(SDL_MOUSEMOTION, 668, 320);
  mouse(SDL_MOUSEMOTION, 568, 220);
  mouse(SDL_MOUSEBUTTONUP, 568, 220);
  desktop->pumpEvents();
  // Finger 0 follows the mouse; finger 1 comes down once they are apart, opposite the press.
  std::vector<std::pair<char, int>> want = {{'b', 0}, {'m', 0}, {'b', 1}, {'m', 0},
                                            {'m', 1}, {'e', 0}, {'e', 1}};
  // The first move yields two entries, finger 0 moving and finger 1 coming down. The second moves
  // both, and the release lifts both, finger 0 first.
  ASSERT_EQ(phasesAndFingers(), want);
  EXPECT_FLOAT_EQ(seen[2].at.x, 468);  // mirror of (668, 320) about (568, 320)
  EXPECT_FLOAT_EQ(seen[2].at.y, 320);
  EXPECT_FLOAT_EQ(seen[4].at.x, 568);  // mirror of canvas (568, 420) is (568, 220)
  EXPECT_FLOAT_EQ(seen[4].at.y, 220);
}

TEST_F(InputTest, CtrlDragWithSingleTouchGivesOneFinger) {
  start();
  // Ctrl is held as in the gesture above, but the limit leaves no room for a mirrored finger, so
  // the drag stays a plain press, move and release.
  eng::Director::get().events().setMaxTouches(1);
  SDL_SetModState(KMOD_LCTRL);
  mouse(SDL_MOUSEBUTTONDOWN, 568, 320);
  mouse(SDL_MOUSEMOTION, 668, 320);
  mouse(SDL_MOUSEBUTTONUP, 668, 320);
  desktop->pumpEvents();
  for (auto& s : seen) EXPECT_EQ(s.finger, 0);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(InputTest, TouchFingersGetSmallIdsAndRespectTheLimit) {
  start();
  eng::Director::get().events().setMaxTouches(2);
  // SDL's ids can be large, while the game sees the lowest free number: 1001 becomes 0 and 2002
  // becomes 1.
  finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f);
  finger(SDL_FINGERDOWN, 2002, 0.75f, 0.5f);
  finger(SDL_FINGERDOWN, 3003, 0.5f, 0.5f);  // a third finger: past the limit, ignored for life
  finger(SDL_FINGERMOTION, 3003, 0.5f, 0.6f);
  finger(SDL_FINGERUP, 3003, 0.5f, 0.6f);
  finger(SDL_FINGERMOTION, 2002, 0.75f, 0.25f);
  finger(SDL_FINGERUP, 1001, 0.25f, 0.5f);
  finger(SDL_FINGERDOWN, 4004, 0.1f, 0.1f);  // room again: takes the freed id 0
  // 2002 kept id 1 when 1001 left, so its release is finger 1 and the later release of 4004 is
  // finger 0.
  finger(SDL_FINGERUP, 2002, 0.75f, 0.25f);
  finger(SDL_FINGERUP, 4004, 0.1f, 0.1f);
  desktop->pumpEvents();
  std::vector<std::pair<char, int>> want = {{'b', 0}, {'b', 1}, {'m', 1}, {'e', 0},
                                            {'b', 0}, {'e', 1}, {'e', 0}};
  ASSERT_EQ(phasesAndFingers(), want);
  EXPECT_FLOAT_EQ(seen[0].at.x, 284);
  EXPECT_FLOAT_EQ(seen[0].at.y, 320);
  // A quarter down from the top is 640 * (1 - 0.25) = 480 with y up.
  EXPECT_FLOAT_EQ(seen[2].at.y, 480);
}

TEST_F(InputTest, SingleTouchModeDeliversOneFingerAtATime) {
  start();
  eng::Director::get().events().setMaxTouches(1);
  finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f);
  mouse(SDL_MOUSEBUTTONDOWN, 10, 10);  // the mouse is a finger too
  finger(SDL_FINGERUP, 2, 0.6f, 0.5f);
  finger(SDL_FINGERUP, 1, 0.5f, 0.5f);
  // The only slot is free by now, but the mouse press was refused while finger 1 held it, so this
  // release must not produce an end without a beginning.
  mouse(SDL_MOUSEBUTTONUP, 10, 10);
  desktop->pumpEvents();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].phase, 'b');
  EXPECT_EQ(seen[1].phase, 'e');
}

TEST_F(InputTest, EscapeAndBackspaceAreTheBackKey) {
  start();
  key(SDL_KEYDOWN, SDLK_ESCAPE);
  key(SDL_KEYUP, SDLK_ESCAPE);
  key(SDL_KEYDOWN, SDLK_BACKSPACE);
  key(SDL_KEYUP, SDLK_BACKSPACE);
  key(SDL_KEYDOWN, SDLK_a);  // other keys mean nothing to the game
  key(SDL_KEYUP, SDLK_a);
  desktop->pumpEvents();
  // Two full presses of Back; the a key would have added a lower-case p and r.
  EXPECT_EQ(std::string(keys.begin(), keys.end()), "PRPR");
}

TEST_F(InputTest, FocusLossPausesAndCancelsTouchesFocusGainResumes) {
  start();
  auto& d = eng::Director::get();
  mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  desktop->pumpEvents();
  EXPECT_TRUE(desktop->inBackground());
  EXPECT_TRUE(d.isPaused());
  ASSERT_EQ(seen.size(), 2u);
  // The touch is cancelled, not ended, so the game can tell an interruption from a real release.
  EXPECT_EQ(seen[1].phase, 'c');
  double t = d.time();
  d.step(1.0 / 60);
  // Compared exactly, because a step while paused must add nothing at all to the time.
  EXPECT_EQ(d.time(), t);
  // Minimising while already in the background changes nothing; restoring comes back.
  window(SDL_WINDOWEVENT_MINIMIZED);
  // A single restore undoes both the focus loss and the minimise: the background is a state, not a
  // count.
  window(SDL_WINDOWEVENT_RESTORED);
  desktop->pumpEvents();
  EXPECT_FALSE(desktop->inBackground());
  EXPECT_FALSE(d.isPaused());
  // The button released after the focus came back belongs to no touch.
  mouse(SDL_MOUSEBUTTONUP, 100, 100);
  desktop->pumpEvents();
  // Still only the press and the cancel.
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(InputTest, QuitEventEndsTheLoop) {
  start();
  SDL_Event e{};
  e.type = SDL_QUIT;
  push(e);
  // Pumping the quit event only sets a flag that is read afterwards.
  desktop->pumpEvents();
  EXPECT_TRUE(desktop->quitRequested());
}

}  // namespace
}  // namespace host

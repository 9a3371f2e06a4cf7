/*
 * Plays the game with random or scripted input, frame by frame, and stops at the first broken
 * invariant. run() opens a Session for an Episode and feeds it inputs from a script or from the
 * Generator, which looks at the active scene for places to touch. The Session passes each input to
 * the game, notes its replay lines and checks the invariants, gathering results in an Outcome that
 * it holds by reference. shrink() reruns a failing Outcome's inputs as ever shorter scripts, and
 * writeReplay() saves the lines. Two globals let the crash handlers save them too when the process
 * dies.
 */
#include "monkey.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>

#include "app/globals.h"
#include "app/host_bridge.h"
#include "app/play_script.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/sprite.h"
#include "engine/platform/audio.h"
#include "engine/platform/files.h"
#include "engine/platform/random.h"
#include "engine/platform/store.h"
#include "engine/platform/url.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "game/app_delegate.h"
#include "game/levels.h"
#include "kit/parental_gate.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"
#include "screens/splash_screen.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with this macro, Clang through __has_feature. The latter is
// tested in a nested #if because a compiler without it could not parse the call.
#define MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MONKEY_SANITIZED 1
#endif
#endif
#ifdef MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace monkey {

using eng::Director;
using eng::Vec2;

// The name goes into replay file names and, for the scenes the host can enter, into the --scene
// argument that writeReplay() prints, so a change here changes both.
std::string startName(int start) {
  switch (start) {
    case kStartUp:
      return "start-up";
    case kMainMenu:
      return "MainScreen";
    case kLevelSelect:
      return "LevelScreen";
    case kCustom:
      return "custom";
    default:
      // What is left after the named starts is a level index. The range test keeps levels() from
      // being read out of bounds, so kLevelCount itself gives "?".
      if (start >= 0 && start < kLevelCount) {
        return "level" + std::to_string(start) + "-" + game::levels()[size_t(start)].sceneName;
      }
      return "?";
  }
}

namespace {

// The step is fixed, so game time depends on the number of frames and not on how fast the machine
// runs them.
constexpr double kFrame = 1.0 / 60.0;
// Delivery may be off this long with nothing pending that switches it on again.
constexpr double kUnexplainedQuiet = 3.0;
// And this long in all, pending quiet periods and transitions included.
constexpr double kLongestQuiet = 20.0;

// A host that does what the desktop host does with the finger switch, and nothing else.
class MonkeyBridge : public HostBridge {
 public:
  // Empty, because the parental gate rule is checked from the "host" game event in
  // Session::gameEvent().
  void openMoreGame() override {}
  void saveImageToGallery(const std::string&) override {}
  void exitGame() override {}
  // Session::give() reads this limit before each Down, so the game's switch also decides how many
  // fingers the monkey may hold.
  void setMultyTouchOn() override { Director::get().events().setMaxTouches(10); }
  void setMultyTouchOff() override { Director::get().events().setMaxTouches(1); }
};

// Shortest form of a number with at most the given decimals: 1.5000 becomes 1.5, 2.00 becomes 2,
// and -0.00 ends as 0.
std::string fmt(double v, int decimals) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  std::string s = b;
  // Zeros are cut just when there is a decimal point; otherwise 10 would turn into 1.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s == "-0" ? "0" : s;
}

// Builds "time kind x y finger". For example finger 1 going down at 1.016667 s gives "1.0166 down
// 100 200 1". Finger 0 is left out, and "back" has neither position nor finger.
std::string replayLine(double t, const char* kind, Vec2 p, int finger) {
  // Times round down, so the host delivers the line at the same frame as the monkey did.
  std::string s = fmt(std::floor(t * 1e4) / 1e4, 4) + " " + kind;
  if (std::string(kind) != "back") {
    s += " " + fmt(p.x, 2) + " " + fmt(p.y, 2);
    if (finger != 0) s += " " + std::to_string(finger);
  }
  return s;
}

// Searches the node and its whole subtree. A null node counts as having no timer, so a scene that
// may be absent can be passed.
bool hasTimer(eng::Node* n, const std::string& key) {
  if (!n) return false;
  if (n->isScheduled(key)) return true;
  for (auto& c : n->children())
    if (hasTimer(c.get(), key)) return true;
  return false;
}

// Gives the first node of type T, parents before their children, or null when there is none.
template <class T>
T* findNode(eng::Node* n) {
  if (!n) return nullptr;
  if (auto* t = dynamic_cast<T*>(n)) return t;
  for (auto& c : n->children())
    if (auto* t = findNode<T>(c.get())) return t;
  return nullptr;
}

// Nodes a finger would aim at: widgets (counted thrice) and picture-sized sprites that are
// shown on screen.
void collectTargets(eng::Node* n, std::vector<eng::Node*>& out) {
  // A hidden or zero-scaled node takes its children with it. Zero opacity below leaves out just
  // the node itself, and its children are still looked at.
  if (!n->isVisible() || n->scaleX() == 0 || n->scaleY() == 0) return;
  if (n->opacity() > 0) {
    eng::Size s = n->contentSize();
    if (dynamic_cast<eng::Button*>(n) || dynamic_cast<eng::MenuItem*>(n)) {
      // Generator::point() picks evenly from this list, so three entries make a widget three times
      // as likely as a sprite.
      out.insert(out.end(), 3, n);
    } else if (dynamic_cast<eng::Sprite*>(n) && s.width > 4 && s.height > 4 && s.width < 800 &&
               s.height < 560) {
      out.push_back(n);
    }
  }
  for (auto& c : n->children()) collectTargets(c.get(), out);
}

// One running game for an episode: the services, the observers that watch the invariants,
// and the monkey's own view of the fingers it holds down.
class Session : public eng::DirectorObserver {
 public:
  Session(const Episode& e, Outcome& out) : e_(e), out_(out) {
    // The director, the globals and the bridge are shared by the whole process. What an earlier
    // episode left must go first, or the same seed could play differently.
    Director::reset();
    resetGlobals();
    AdCall_Jni::setBridge(std::make_unique<MonkeyBridge>());
    auto& d = Director::get();
    auto a = std::make_unique<eng::SilentAudio>();
    // The director takes ownership below. This plain pointer stays usable until the director is
    // reset, which the destructor does after its last use.
    audio_ = a.get();
    audio_->onEvent = [this](const eng::AudioEvent& ev) { audioEvent(ev); };
    d.setAudio(std::move(a));
    auto u = std::make_unique<eng::RecordingUrlOpener>();
    u->onOpen = [this](const std::string& url) { protectedCall("the address " + url); };
    d.setUrlOpener(std::move(u));
    d.files().setAssetRoot(BISCUIT_PACK_DIR);
    d.files().clearSearchPaths();
    // The game's random numbers and the Generator's both come from the episode's seed, so one
    // number fixes the whole run.
    d.random().seed(e.seed);
    // The log line "Right" marks a correct answer at the parental gate. Each one earns a credit,
    // tied to the scene it was given in, that protectedCall() later spends.
    d.logSink = [this](const std::string& line) {
      if (line != "Right") return;
      ++out_.rightAnswers;
      credits_.push_back(Director::get().activeScene());
    };
    d.addObserver(this);
    // A fresh install every episode, so a run replays exactly.
    std::filesystem::create_directories(e.storeDir);
    prefs_ = (std::filesystem::path(e.storeDir) / "UserDefault.txt").string();
    // With an error code a preference file that cannot be removed does not throw.
    std::error_code ec;
    std::filesystem::remove(prefs_, ec);
    d.store().setPath(prefs_);
    // The callback just sets a flag; check() reads the file back after the input or frame that
    // caused the flush.
    d.store().onFlush = [this](bool) { prefsDirty_ = true; };
    d.events().setMaxTouches(e.maxTouches);
  }

  ~Session() override {
    // The hooks capture this session, so they are taken off before its members go. The audio
    // belongs to the director and is touched only while one exists.
    if (auto* d = Director::existing()) {
      d->removeObserver(this);
      d->logSink = nullptr;
      d->store().onFlush = nullptr;
      audio_->onEvent = nullptr;
    }
    Director::reset();
    resetGlobals();
    AdCall_Jni::setBridge(nullptr);
  }

  void launch() { app_.applicationDidFinishLaunching(); }

  // Brings the start scene on: directly after start-up, or the way the game enters it.
  void enter(int start, bool transition) {
    auto& d = Director::get();
    // Fingers or a background state left from an earlier storm must not carry over into the new
    // scene.
    releaseFingers();
    switch (start) {
      case kStartUp:
        // Without a transition there is nothing to do, because launch() has already run the
        // start-up.
        if (transition)
          d.replaceScene(SplashScreen::createScene(), eng::TransitionKind::FadeBlack, 0.5f);
        break;
      case kMainMenu:
        if (transition)
          d.replaceScene(MainScreen::createScene(), eng::TransitionKind::TiledFadeBLtoTR, 1.0f);
        else
          d.replaceScene(MainScreen::createScene());
        break;
      case kLevelSelect:
        if (transition)
          enterLevelSelect(eng::TransitionKind::CrossFade, 0.5f);
        else
          d.replaceScene(LevelScreen::createScene());
        break;
      case kCustom:
        if (e_.scene) d.replaceScene(e_.scene());
        break;
      default:
        // ReplaceView() takes no argument: the level travels through this global, which must be
        // set first.
        whichLevel = start;
        LevelScreen::ReplaceView();
        break;
    }
    // Start-up gets a single frame, so the storm begins right there. Other scenes get up to 600
    // frames, 10 s of game time, for their transition to end.
    settle(start == kStartUp ? 1 : 600);
    // Read after settling, since startLeft() compares later scenes with this name.
    startClass_ = activeName();
  }

  // Runs frames until no transition runs (at most limit frames), checking as it goes.
  void settle(int limit) {
    auto& d = Director::get();
    // Frame 0 never ends the loop: a scene asked for just before gets one frame to begin its
    // transition before inTransition() is believed. With a limit of 1 exactly one frame runs.
    for (int i = 0; i < limit && !out_.failure; ++i) {
      step(0);
      if (i > 0 && !d.inTransition()) break;
    }
  }

  // Puts every finger the monkey holds up where it is (between storms).
  void releaseFingers() {
    // Fingers are cancelled rather than lifted, so that clearing up does not count as a tap. The
    // stored positions are layer coordinates and the events want world ones.
    for (auto& [f, p] : down_)
      Director::get().events().touchCancel(f, PlayContext::layerToWorld(p));
    down_.clear();
    if (background_) {
      app_.applicationWillEnterForeground();
      background_ = false;
    }
  }

  // Gives one input and checks the invariants after it; lines gets its replay lines.
  void give(const Input& in, size_t index, std::vector<std::string>& lines) {
    auto& d = Director::get();
    auto& ev = d.events();
    // Taken before the input is passed on, so the replay line bears the time at which the finger
    // acted.
    double t = d.time();
    Vec2 w = PlayContext::layerToWorld(in.p);
    switch (in.kind) {
      case Input::Down:
        // A finger past the host's limit, or during focus loss, never reaches the game.
        if (background_ || down_.count(in.finger) || int(down_.size()) >= ev.maxTouches()) break;
        // Inputs dropped above write no line, though run() still keeps them in Outcome::inputs so
        // that a script repeats the same sequence.
        lines.push_back(replayLine(t, "down", in.p, in.finger));
        down_[in.finger] = in.p;
        ev.touchDown(in.finger, w);
        break;
      case Input::Move:
      case Input::Up:
      case Input::Cancel: {
        // The finger's Down was dropped or the finger is already gone. With a limit of one, for
        // example, a second finger's moves and its Up vanish here too.
        if (!down_.count(in.finger)) break;
        const char* k = in.kind == Input::Move ? "move" : in.kind == Input::Up ? "up" : "cancel";
        lines.push_back(replayLine(t, k, in.p, in.finger));
        if (in.kind == Input::Move) {
          // The last position is kept for the cancel lines written when the focus is lost.
          down_[in.finger] = in.p;
          ev.touchMove(in.finger, w);
        } else {
          down_.erase(in.finger);
          if (in.kind == Input::Up)
            ev.touchUp(in.finger, w);
          else
            ev.touchCancel(in.finger, w);
        }
        break;
      }
      case Input::Back:
        if (background_) break;
        lines.push_back(replayLine(t, "back", {}, 0));
        ev.keyReleased(eng::Key::Back);
        break;
      case Input::Background:
        if (background_) break;
        // As the host does: the fingers on the screen are lost with the focus.
        for (auto& [f, p] : down_) {
          lines.push_back(replayLine(t, "cancel", p, f));
          ev.touchCancel(f, PlayContext::layerToWorld(p));
        }
        down_.clear();
        ev.cancelAll();
        // Kept as a # line like the header of the replay: the cancel lines above carry what
        // happened to the fingers, and this notes the moment.
        lines.push_back("# background at " + fmt(t, 4));
        background_ = true;
        app_.applicationDidEnterBackground();
        break;
      case Input::Foreground:
        if (!background_) break;
        lines.push_back("# foreground at " + fmt(t, 4));
        background_ = false;
        app_.applicationWillEnterForeground();
        break;
      case Input::Frames:
        // step() checks after each frame, so this case returns without the check below. The wait
        // is cut short by a failure or by the end of the game.
        for (int i = 0; i < in.frames && !out_.failure && !d.hasEnded(); ++i) step(index);
        return;
    }
    check(index);
  }

  void step(size_t index) {
    Director::get().step(kFrame);
    ++out_.frames;
    check(index);
  }

  // --- The invariants ---------------------------------------------------------------------
  void check(size_t index) {
    // The first failure stands; later ones could be mere consequences of it.
    if (out_.failure) return;
    auto& d = Director::get();
    // Rules broken inside callbacks are noted by violation(), which does not know the input's
    // index. They become a failure here.
    if (!violation_.empty()) return fail(index, violationKind_, violation_);
    double now = d.time();
    // Two clocks watch the time without delivery. offSince_ runs for the whole period, while
    // unexplainedSince_ starts again whenever a transition or a pending timer explains it. Off for
    // 10 s with a timer pending is accepted; a little over 3 s more without one fails, and so does
    // passing 20 s in all.
    if (d.events().isEnabled()) {
      offSince_.reset();
      unexplainedSince_.reset();
    } else {
      if (!offSince_) offSince_ = now;
      // The active and the running scene may differ, so the timer is looked for in both.
      bool explained = d.inTransition() || hasTimer(d.activeScene(), "Enable_Touch") ||
                       hasTimer(d.runningScene(), "Enable_Touch");
      if (explained)
        unexplainedSince_.reset();
      else if (!unexplainedSince_)
        unexplainedSince_ = now;
      if (unexplainedSince_ && now - *unexplainedSince_ > kUnexplainedQuiet)
        return fail(index, "delivery",
                    "event delivery has been off for " + fmt(now - *unexplainedSince_, 2) +
                        " s of game time in " + activeName() +
                        " with no transition and no quiet period (Enable_Touch) pending");
      if (now - *offSince_ > kLongestQuiet)
        return fail(index, "delivery",
                    "event delivery has been off for " + fmt(now - *offSince_, 2) + " s in " +
                        activeName() + " (a freeze)");
    }
    // The file is read only after a flush. A file that cannot be opened is not a failure; one that
    // does not parse is.
    if (prefsDirty_) {
      prefsDirty_ = false;
      std::ifstream f(prefs_, std::ios::binary);
      if (f) {
        std::stringstream text;
        text << f.rdbuf();
        if (!eng::Store::parse(text.str(), nullptr))
          return fail(index, "prefs", "the preference file " + prefs_ + " does not parse");
      }
    }
  }

  void fail(size_t index, const std::string& kind, const std::string& what) {
    Failure f;
    f.index = index;
    f.kind = kind;
    f.what = what + " (game time " + fmt(Director::get().time(), 4) + " s)";
    out_.failure = f;
  }

  // Keeps the first broken rule until the next check() reports it.
  void violation(const std::string& kind, const std::string& what) {
    if (!violation_.empty()) return;
    violationKind_ = kind;
    violation_ = what;
  }

  void sceneEntered(eng::Scene* s) override { out_.scenes.push_back(s->className()); }

  void sceneLeft(eng::Scene* s) override {
    // A looping effect must stop before the scene that was active at its start has ended. One-shot
    // effects are not tracked, since they end by themselves.
    for (unsigned id : audio_->playingLoops()) {
      auto it = loopOwner_.find(id);
      if (it != loopOwner_.end() && it->second.first == s)
        violation("loop", "the looping effect \"" + it->second.second + "\" (id " +
                              std::to_string(id) + ") started in " + s->className() +
                              " is still playing after " + s->className() + " has ended");
    }
    // The entries go with the scene, because a later scene could be allocated at the same address
    // and be taken for the owner.
    std::erase_if(loopOwner_, [s](const auto& kv) { return kv.second.first == s; });
    // A right answer in a scene that is gone cannot excuse anything later.
    std::erase(credits_, s);
  }

  void gameEvent(const std::string& name, const std::string& detail) override {
    if (name == "host" && detail == "OpenMoreGame") protectedCall("MoreGame");
  }

  void audioEvent(const eng::AudioEvent& ev) {
    // The owner is the scene active when the loop starts, whichever object asked for the sound.
    if (ev.kind == eng::AudioEvent::EffectPlay && ev.loop)
      loopOwner_[ev.id] = {Director::get().activeScene(), ev.file};
  }

  // One right answer pays for one protected call. After two answers two calls pass, and a third
  // breaks the "gate" rule.
  void protectedCall(const std::string& what) {
    ++out_.protectedCalls;
    if (credits_.empty()) {
      violation("gate", what + " was opened in " + activeName() +
                            " without a \"Right\" answer of the parental gate before it");
      return;
    }
    credits_.erase(credits_.begin());
  }

  std::string activeName() const {
    auto* s = Director::get().activeScene();
    return s ? s->className() : std::string("(no scene)");
  }
  // Not true during a transition, so the comparison waits until one scene is settled. Another
  // scene of the same class does not count as having left.
  bool startLeft() const { return !Director::get().inTransition() && activeName() != startClass_; }
  bool inBackground() const { return background_; }
  const std::map<int, Vec2>& fingers() const { return down_; }

 private:
  // The episode and the outcome belong to the caller and must outlive the session.
  const Episode& e_;
  Outcome& out_;
  AppDelegate app_;
  eng::SilentAudio* audio_ = nullptr;
  std::string prefs_;
  bool prefsDirty_ = false;
  std::string startClass_;
  // Fingers held down, by number, with their last position in layer coordinates.
  std::map<int, Vec2> down_;
  bool background_ = false;
  std::optional<double> offSince_, unexplainedSince_;
  std::map<unsigned, std::pair<eng::Scene*, std::string>> loopOwner_;
  // Unspent right answers, oldest first, as the scenes they were given in. The pointers are only
  // compared, never followed.
  std::vector<eng::Scene*> credits_;
  std::string violation_, violationKind_;
};

// Draws the next gesture from the seed and what the scene shows.
class Generator {
 public:
  // Unsigned arithmetic wraps, so a large seed is no problem, and equal seeds give equal streams.
  explicit Generator(uint64_t seed) : rng_(seed * 0x9E3779B97F4A7C15ull + 7) {}

  // Returns a whole gesture, such as down, a few frames, up. The caller queues it and asks again
  // when the queue is empty, so the scene may have changed by the time the last input is given.
  std::vector<Input> next(const Session& s) {
    std::vector<Input> g;
    // give() drops touches and Back while in the background, so the one useful gesture is to wait
    // 0 to 2 frames and return.
    if (s.inBackground()) {
      frames(g, int(range(0, 3)));
      g.push_back({Input::Foreground, {}, 0, 0});
      return g;
    }
    // An open gate comes first, because random taps would hardly ever enter the right digits.
    if (answerGate(g)) return g;
    // One draw is held against rising limits, so each share is the gap between two of them: 0.32
    // for taps, 0.14 for drags, and the last 0.20 for waiting. A draw of 0.5 gives a swipe.
    double r = unit();
    if (r < 0.32) {
      tap(g);
    } else if (r < 0.46) {
      drag(g, false);
    } else if (r < 0.54) {
      swipe(g);
    } else if (r < 0.62) {
      twoFingers(g);
    } else if (r < 0.67) {
      drag(g, true);
    } else if (r < 0.73) {
      g.push_back({Input::Back, {}, 0, 0});
      frames(g, int(range(0, 30)));
    } else if (r < 0.76) {
      g.push_back({Input::Background, {}, 0, 0});
      frames(g, int(range(0, 5)));
      g.push_back({Input::Foreground, {}, 0, 0});
    } else if (r < 0.80) {
      hold(g);
    } else {
      // Four waits in five last less than half a second, the others up to 4 s.
      frames(g, int(range(1, unit() < 0.8 ? 30 : 240)));
    }
    return g;
  }

 private:
  // The gestures share this one stream, so a draw added or removed anywhere changes what follows
  // for a given seed. The standard leaves the distribution's method open, so another standard
  // library may give another storm.
  double unit() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
  void frames(std::vector<Input>& g, int n) {
    // A wait of no frames adds no entry and so uses up none of the episode's events.
    if (n > 0) g.push_back({Input::Frames, {}, 0, n});
  }

  // Mostly a shown picture or widget, jittered; otherwise anywhere on (or just off) the canvas.
  Vec2 point() {
    if (unit() < 0.65) {
      std::vector<eng::Node*> targets;
      if (auto* sc = Director::get().activeScene()) collectTargets(sc, targets);
      if (!targets.empty()) {
        // The small subtraction keeps the index below the size: with 3 targets the largest draw
        // stays under 3 and truncates to 2.
        eng::Node* n = targets[size_t(range(0, double(targets.size()) - 1e-9))];
        Vec2 c = PlayContext::centreOf(n);
        eng::Size sz = n->contentSize();
        // The jitter is up to 40% of the side, which counts as 200 at most. A 50 wide button is
        // hit within 20 of its centre, a wide picture within 80.
        float jx = float(range(-0.4, 0.4)) * std::min(sz.width, 200.0f);
        float jy = float(range(-0.4, 0.4)) * std::min(sz.height, 200.0f);
        return {c.x + jx, c.y + jy};
      }
    }
    // The braces fix the order of the two draws, which a seed needs to give the same point again.
    return {float(range(-20, 1156)), float(range(-20, 660))};
  }

  void tap(std::vector<Input>& g) {
    Vec2 p = point();
    int f = unit() < 0.85 ? 0 : int(range(0, 4.99));
    g.push_back({Input::Down, p, f, 0});
    frames(g, int(range(0, 8)));
    // The finger lifts up to 3 units from where it went down in each direction, as a real tap
    // would.
    g.push_back({Input::Up, p + Vec2{float(range(-3, 3)), float(range(-3, 3))}, f, 0});
    frames(g, int(range(0, 12)));
  }

  void drag(std::vector<Input>& g, bool cancelled) {
    Vec2 from = point();
    Vec2 to = unit() < 0.5 ? point() : Vec2{float(range(-20, 1156)), float(range(-20, 660))};
    int steps = int(range(3, 26));
    g.push_back({Input::Down, from, 0, 0});
    frames(g, 1);
    for (int i = 1; i <= steps; ++i) {
      // k reaches 1 on the last step, so the moves end near the target, give or take the tremble
      // of 4 units, and the finger lifts exactly on it.
      float k = float(i) / float(steps);
      Vec2 p = from + (to - from) * k + Vec2{float(range(-4, 4)), float(range(-4, 4))};
      g.push_back({Input::Move, p, 0, 0});
      frames(g, 1);
      // A phone call in the middle of a drag: the finger is lost with the focus.
      if (unit() < 0.01) {
        // give() forgets the finger on Background, so the rest of this drag's moves and its final
        // Up are dropped there.
        g.push_back({Input::Background, {}, 0, 0});
        frames(g, 2);
        g.push_back({Input::Foreground, {}, 0, 0});
      }
    }
    g.push_back({cancelled ? Input::Cancel : Input::Up, to, 0, 0});
    frames(g, int(range(0, 10)));
  }

  void swipe(std::vector<Input>& g) {
    Vec2 from = point();
    Vec2 dir{float(range(-1, 1)), float(range(-1, 1))};
    float len = float(range(200, 900));
    int steps = int(range(1, 4));
    g.push_back({Input::Down, from, 0, 0});
    // Unlike in a drag, no frames lie between the moves, so the whole swipe arrives within one
    // frame.
    for (int i = 1; i <= steps; ++i)
      g.push_back({Input::Move, from + dir * (len * float(i) / float(steps)), 0, 0});
    g.push_back({Input::Up, from + dir * len, 0, 0});
    frames(g, int(range(0, 6)));
  }

  // Two fingers at once (a pinch, or a second finger tapping while the first holds); the runner
  // drops the second when the host allows one finger only.
  void twoFingers(std::vector<Input>& g) {
    Vec2 a = point(), b = point();
    g.push_back({Input::Down, a, 0, 0});
    // Half the time the second finger may come some frames later; otherwise both land in the same
    // frame.
    if (unit() < 0.5) frames(g, int(range(0, 4)));
    g.push_back({Input::Down, b, 1, 0});
    int steps = int(range(0, 12));
    Vec2 mid = (a + b) * 0.5f;
    for (int i = 1; i <= steps; ++i) {
      // Each finger goes at most 60% of the way to the midpoint, so a pinch never makes them meet.
      float k = float(i) / float(steps) * 0.6f;
      g.push_back({Input::Move, a + (mid - a) * k, 0, 0});
      g.push_back({Input::Move, b + (mid - b) * k, 1, 0});
      frames(g, 1);
    }
    // The fingers lift in either order, so the game also sees the first one leave while the second
    // stays down.
    bool firstUpFirst = unit() < 0.5;
    g.push_back({Input::Up, firstUpFirst ? a : b, firstUpFirst ? 0 : 1, 0});
    if (unit() < 0.5) frames(g, int(range(0, 4)));
    g.push_back({Input::Up, firstUpFirst ? b : a, firstUpFirst ? 1 : 0, 0});
    frames(g, int(range(0, 8)));
  }

  void hold(std::vector<Input>& g) {
    Vec2 p = point();
    g.push_back({Input::Down, p, 0, 0});
    // From half a second to almost 2.5 s, long enough to try what happens under a finger that
    // stays.
    frames(g, int(range(30, 150)));
    g.push_back({Input::Up, p, 0, 0});
  }

  // A grown-up answering an open parental gate: taps the next right digit on the keypad once
  // the frame has come to rest.
  bool answerGate(std::vector<Input>& g) {
    auto* gate = findNode<ParentalGate>(Director::get().activeScene());
    if (!gate || gate->isFinished() || !gate->frame()) return false;
    // While the frame is still moving, the key's centre would be out of date by the time the tap
    // lands.
    if (gate->frame()->numberOfRunningActions() != 0) return false;
    // One time in five the gate gets a random gesture instead, so wrong answers and other touches
    // are tried as well.
    if (unit() > 0.8) return false;
    // The number of digits entered is also the index of the next one: after two, numbers()[2] is
    // tapped. At four the code is complete and there is nothing left to index.
    int count = gate->enteredCount();
    if (count < 0 || count >= 4) return false;
    eng::Button* key = gate->key(gate->numbers()[size_t(count)]);
    if (!key) return false;
    Vec2 p = PlayContext::centreOf(key);
    g.push_back({Input::Down, p, 0, 0});
    frames(g, 2);
    g.push_back({Input::Up, p, 0, 0});
    frames(g, int(range(1, 6)));
    return true;
  }

  std::mt19937_64 rng_;
};

// --- The crash replay ---------------------------------------------------------------------
const Episode* gCrashEpisode = nullptr;
// Set by armCrashReplay() while an episode runs. Both point to objects of the caller and own
// nothing.
const Outcome* gCrashOutcome = nullptr;
bool gHandlersInstalled = false;

void writeCrashReplay() {
  if (!gCrashEpisode || !gCrashOutcome) return;
  const Episode* e = gCrashEpisode;
  // Cleared before writing, so a second crash during the write does not come back in here.
  gCrashEpisode = nullptr;
  std::string path = writeReplay(*e, *gCrashOutcome, "crash");
  std::fprintf(stderr,
               "\nmonkey: the game died during seed %llu (storm from %s) after %zu inputs; the "
               "inputs so far are in %s\n",
               (unsigned long long)e->seed, startName(e->start).c_str(),
               gCrashOutcome->inputs.size(), path.c_str());
}

#ifndef MONKEY_SANITIZED
void onSignal(int sig) {
  writeCrashReplay();
  // With the default action restored, raising the signal again ends the process by that signal, so
  // the caller still sees a crash.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}
#endif

void installHandlers() {
  if (gHandlersInstalled) return;
  gHandlersInstalled = true;
#ifdef MONKEY_SANITIZED
  // The sanitizer keeps its own signal handlers and its report; this callback runs as it brings
  // the process down.
  __sanitizer_set_death_callback(&writeCrashReplay);
#else
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(sig, &onSignal);
#endif
}

}  // namespace

// Two nulls disarm it. The handlers stay installed but then write no replay.
void armCrashReplay(const Episode* e, const Outcome* o) {
  installHandlers();
  gCrashEpisode = e;
  gCrashOutcome = o;
}

Outcome run(const Episode& e, const std::vector<Input>* script) {
  Outcome out;
  // Armed until after the session's block, so a crash while the game is being torn down is saved
  // too.
  armCrashReplay(&e, &out);
  {
    Session s(e, out);
    auto& d = Director::get();
    s.launch();
    s.enter(e.start, false);
    Generator gen(e.seed);
    std::deque<Input> queue;
    // The index is also the input's place in out.inputs, so Failure::index points at the input
    // that broke the rule.
    for (size_t i = 0; !out.failure && !d.hasEnded(); ++i) {
      Input in;
      if (script) {
        if (i >= script->size()) break;
        in = (*script)[i];
      } else {
        if (i >= e.events) break;
        if (queue.empty())
          for (const Input& x : gen.next(s)) queue.push_back(x);
        in = queue.front();
        queue.pop_front();
      }
      // Noted before it is given, so an input that kills the process is in the crash replay.
      out.inputs.push_back(in);
      out.times.push_back(d.time());
      // One list of lines for each input, left empty when the input never reached the game.
      out.lines.emplace_back();
      s.give(in, i, out.lines.back());
      if (e.stopWhenLeft && s.startLeft()) {
        out.leftStart = true;
        break;
      }
    }
    // Read inside the block, because the session's destructor resets the director.
    out.gameEnded = d.hasEnded();
  }
  armCrashReplay(nullptr, nullptr);
  return out;
}

// Returns a failing outcome in each case: the given one when it does not repeat, otherwise the
// shortest one found within the budget.
Outcome shrink(const Episode& e, const Outcome& failing, int maxTries) {
  if (!failing.failure) return failing;
  const std::string kind = failing.failure->kind;
  auto start = std::chrono::steady_clock::now();
  int tries = 0;
  // Both limits hold: the number of reruns and 90 s of real time.
  auto budgetLeft = [&] {
    return tries < maxTries && std::chrono::steady_clock::now() - start < std::chrono::seconds(90);
  };
  auto fails = [&](const std::vector<Input>& in) -> std::optional<Outcome> {
    ++tries;
    Outcome o = run(e, &in);
    // A failure of another kind is a different problem, and following it would lose the one being
    // shrunk.
    if (o.failure && o.failure->kind == kind) return o;
    return std::nullopt;
  };
  // Inputs after the failing one cannot matter. The minimum covers a failure while entering the
  // scene, with index 0 and no inputs yet.
  size_t n = std::min(failing.inputs.size(), failing.failure->index + 1);
  std::vector<Input> cur(failing.inputs.begin(), failing.inputs.begin() + long(n));
  std::optional<Outcome> best = fails(cur);
  if (!best) return failing;  // not reproducible from a fresh start: keep the original
  // The shortest failing prefix.
  size_t lo = 0, hi = cur.size();
  // Halves the gap between a prefix that held (lo) and one that failed (hi). From 8 inputs, if 4
  // hold, 6 fail and 5 hold, the answer is 6. When the budget runs out early, hi still fails.
  while (lo + 1 < hi && budgetLeft()) {
    size_t mid = (lo + hi) / 2;
    std::vector<Input> p(cur.begin(), cur.begin() + long(mid));
    if (auto o = fails(p)) {
      hi = mid;
      best = o;
    } else {
      lo = mid;
    }
  }
  cur.assign(cur.begin(), cur.begin() + long(hi));
  // Pieces left out, halving their size, while it still fails the same way.
  for (size_t chunk = cur.size() / 2; chunk >= 1 && budgetLeft(); chunk /= 2) {
    // The position stays put after a successful removal, because the next piece has moved up into
    // the gap. It advances only past a piece that is needed.
    for (size_t at = 0; at < cur.size() && budgetLeft();) {
      std::vector<Input> c(cur.begin(), cur.begin() + long(at));
      c.insert(c.end(), cur.begin() + long(std::min(cur.size(), at + chunk)), cur.end());
      if (auto o = fails(c)) {
        // The shorter script may fail sooner, and what follows that input is cut at once.
        c.resize(std::min(c.size(), o->failure->index + 1));
        cur = c;
        best = o;
      } else {
        at += chunk;
      }
    }
  }
  return *best;
}

std::string writeReplay(const Episode& e, const Outcome& o, const std::string& label) {
  // An unset or empty variable means the current folder.
  const char* outDir = std::getenv("BISCUIT_MONKEY_OUT");
  std::filesystem::path dir = outDir && *outDir ? outDir : ".";
  // With an error code a folder that cannot be made does not throw; opening the file then fails
  // below.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string name =
      "monkey-" + label + "-" + startName(e.start) + "-seed" + std::to_string(e.seed) + ".replay";
  std::filesystem::path path = dir / name;
  std::FILE* f = std::fopen(path.string().c_str(), "w");
  // The path is returned even when nothing could be written, so a caller's message still names the
  // place.
  if (!f) return path.string();
  std::fprintf(f, "# Biscuit monkey run: seed %llu, storm from %s, finger limit %d\n",
               (unsigned long long)e.seed, startName(e.start).c_str(), e.maxTouches);
  if (o.failure)
    std::fprintf(f, "# broke after input %zu: [%s] %s\n", o.failure->index, o.failure->kind.c_str(),
                 o.failure->what.c_str());
  // Start-up needs no --scene, the game's own scenes are named by startName(), and a custom scene
  // has no host command, so its header says how to rerun the test.
  if (e.start == kStartUp) {
    std::fprintf(f,
                 "# replay: biscuit --headless --fast --data-dir EMPTY_DIR --seed %llu --replay "
                 "%s\n",
                 (unsigned long long)e.seed, name.c_str());
  } else if (e.start != kCustom) {
    // The host's --scene enters the scene the way enter() does, at the same game time; the
    // monkey starts with no stored preferences, hence the empty data folder.
    std::fprintf(f,
                 "# replay: biscuit --headless --fast --data-dir EMPTY_DIR --seed %llu --scene %s "
                 "--replay %s\n",
                 (unsigned long long)e.seed, startName(e.start).c_str(), name.c_str());
  } else {
    std::fprintf(f,
                 "# this storm began in %s, entered directly after start-up; the lines below "
                 "are what the fingers did there (rerun: BISCUIT_MONKEY_SEED=%llu monkey_tests)\n",
                 startName(e.start).c_str(), (unsigned long long)e.seed);
  }
  for (const auto& lines : o.lines)
    for (const auto& l : lines) std::fprintf(f, "%s\n", l.c_str());
  std::fclose(f);
  return path.string();
}

// Enters the same scene again and again with a short storm in each visit, and counts its nodes
// after each entry. Counts that grow from one entry to the next show nodes being left behind.
std::vector<size_t> entryNodeCounts(const Episode& e, int entries, size_t stormEvents,
                                    std::optional<Failure>& failure) {
  Outcome out;
  std::vector<size_t> counts;
  armCrashReplay(&e, &out);
  {
    Session s(e, out);
    auto& d = Director::get();
    s.launch();
    // Made once for the whole run, so each visit gets a different part of the same random stream.
    Generator gen(e.seed);
    size_t index = 0;
    for (int k = 0; k < entries && !out.failure; ++k) {
      s.enter(e.start, true);
      // Thirty more frames after settling put each count at a like moment after entry, so the
      // counts can be compared.
      for (int i = 0; i < 30 && !out.failure; ++i) s.step(index);
      counts.push_back(d.activeScene() ? d.activeScene()->subtreeSize() : 0);
      // A new queue for each visit: the rest of an unfinished gesture is dropped, and enter() lets
      // go of the fingers it held.
      std::deque<Input> queue;
      for (size_t i = 0; i < stormEvents && !out.failure; ++i, ++index) {
        if (queue.empty())
          for (const Input& x : gen.next(s)) queue.push_back(x);
        Input in = queue.front();
        queue.pop_front();
        out.inputs.push_back(in);
        out.times.push_back(d.time());
        out.lines.emplace_back();
        s.give(in, index, out.lines.back());
      }
      // Leave for another scene the way the game does.
      s.enter(e.start == kMainMenu ? kLevelSelect : kMainMenu, true);
    }
  }
  armCrashReplay(nullptr, nullptr);
  // Empty when nothing broke. After a failure there may be fewer counts than entries asked for.
  failure = out.failure;
  return counts;
}

}  // namespace monkey

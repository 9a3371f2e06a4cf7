// The director: the scene stack, transitions, the virtual clock and the shared services.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/core/node.h"
#include "engine/core/scheduler.h"
#include "engine/core/texture.h"
#include "engine/input/events.h"

namespace eng {

class Audio;
class Store;
class Files;
class Random;
class UrlOpener;

// How one scene hands over to the next.
enum class TransitionKind { FadeBlack, CrossFade, TiledFadeBLtoTR };

// A scene that plays the hand-over between two scenes for a duration, then leaves the incoming
// scene running. Delivery is off while it runs and switched on when it ends.
class TransitionScene : public Scene {
 public:
  TransitionScene(TransitionKind kind, float duration, Scene* in);
  static TransitionScene* create(TransitionKind kind, float duration, Scene* in) {
    return make<TransitionScene>(kind, duration, in);
  }
  TransitionKind kind() const { return kind_; }
  float duration() const { return duration_; }
  // 0 at the start, 1 at the end.
  float progress() const;
  Scene* inScene() const { return in_.get(); }
  Scene* outScene() const { return out_.get(); }
  std::string className() const override;
  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void update(float dt) override;
  void visit(DrawContext& ctx, const Affine& parentWorld) override;

 private:
  friend class Director;
  void finish();
  TransitionKind kind_;
  float duration_;
  double elapsed_ = 0;
  bool finished_ = false;
  bool keepOut_ = false;
  Ptr<Scene> in_, out_;
};

// Things that want to hear about scene changes (traces, screenshots).
struct DirectorObserver {
  virtual ~DirectorObserver() = default;
  virtual void sceneEntered(Scene*) {}
  virtual void sceneLeft(Scene*) {}
  // Game-level happenings worth a trace line (for example a level reported complete).
  virtual void gameEvent(const std::string& /*name*/, const std::string& /*detail*/) {}
};

// Runs one scene at a time on a virtual clock: step(dt) advances actions, timers and scene
// changes by exactly dt seconds, so tests and the headless game are deterministic.
class Director {
 public:
  static Director& get();
  // The director if one exists (null while none does, e.g. during shutdown).
  static Director* existing();
  // Destroys every scene and service state (for tests and shutdown).
  static void reset();

  // --- Scenes -----------------------------------------------------------------------------
  void runWithScene(Scene* s);
  void replaceScene(Scene* s);
  void replaceScene(Scene* s, TransitionKind kind, float duration);
  // As replaceScene, and every scene pushed under the running one is closed too, so the new
  // scene is the only one left (leaving a pushed scene for another screen leaks nothing).
  void replaceAllScenes(Scene* s, TransitionKind kind, float duration);
  void pushScene(Scene* s);
  void pushScene(Scene* s, TransitionKind kind, float duration);
  void popScene();
  // As replaceScene, replaceAllScenes or pushScene through a transition, for a scene that is
  // not built yet: the pictures it names are prefetched (TextureCache::prefetch), and build()
  // runs at the end of a step once the loader has decoded them. Until it has, the game holds:
  // steps pass no game time and change nothing, and the running scene keeps being drawn, so a
  // slow decode shows as a still picture, never as one long frame. Without a loader the scene
  // is built at the end of the step that asked for it.
  enum class Entry { Replace, ReplaceAll, Push };
  void enterScene(Entry how, std::function<Scene*()> build,
                  const std::vector<std::string>& pictures, TransitionKind kind, float duration);
  // Waiting for a scene's pictures (see enterScene).
  bool isHolding() const { return holding_; }
  // Steps spent holding so far.
  uint64_t heldSteps() const { return heldSteps_; }
  // Inside the build() of enterScene.
  bool isBuilding() const { return building_; }
  Scene* runningScene() const { return running_.get(); }
  // The scene the player sees: the incoming one during a transition.
  Scene* activeScene() const;
  size_t sceneStackSize() const { return stack_.size(); }
  bool inTransition() const;
  // Ends the game loop (the host quits).
  void end() { ended_ = true; }
  bool hasEnded() const { return ended_; }

  // --- Time -------------------------------------------------------------------------------
  // Advances game time by dt (1/60 s by default).
  void step(double dt = 1.0 / 60.0);
  double time() const { return time_; }
  uint64_t frames() const { return frames_; }
  void setFrameInterval(double s) { frameInterval_ = s; }
  double frameInterval() const { return frameInterval_; }
  // Entering the background pauses everything; the first step after resuming counts no time.
  void pause();
  void resume();
  bool isPaused() const { return paused_; }

  // --- Canvas -----------------------------------------------------------------------------
  // The window size in pixels; the design canvas is always 1136 x 640, stretched to fit.
  void setFrameSize(Size pixels) { frameSize_ = pixels; }
  Size frameSize() const { return frameSize_; }
  Size winSize() const { return {kDesignWidth, kDesignHeight}; }
  // Window pixel (top-left origin) to canvas point (bottom-left origin), and back.
  Vec2 pixelToCanvas(Vec2 px) const;
  Vec2 canvasToPixel(Vec2 p) const;

  // --- Services ---------------------------------------------------------------------------
  ActionManager& actions() { return actions_; }
  Scheduler& scheduler() { return scheduler_; }
  EventDispatcher& events() { return events_; }
  TextureCache& textures() { return textures_; }
  Audio& audio();
  void setAudio(std::unique_ptr<Audio> a);
  Store& store();
  Files& files();
  Random& random();
  UrlOpener& url();
  void setUrlOpener(std::unique_ptr<UrlOpener> u);
  void addObserver(DirectorObserver* o);
  void removeObserver(DirectorObserver* o);
  // Debug log lines of the game (written to the trace; to stderr with --log).
  void log(const std::string& line);
  // Tells every observer about a game-level happening.
  void gameEvent(const std::string& name, const std::string& detail = {});
  std::function<void(const std::string&)> logSink;

  ~Director();

 private:
  Director();
  friend class TransitionScene;
  void applyPending();
  void setRunning(Scene* s);
  void notifyEntered(Scene* s);
  void notifyLeft(Scene* s);

  // Builds the scene enterScene asked for, or holds while its pictures are decoded; false
  // while holding.
  bool buildPending();
  void afterChanges();

  enum class Op { None, Run, Replace, ReplaceAll, Push, Pop, Build };
  Op op_ = Op::None;
  Ptr<Scene> pending_;
  struct Build {
    std::function<Scene*()> build;
    Entry how = Entry::Replace;
    TransitionKind kind = TransitionKind::FadeBlack;
    float duration = 0;
  } build_;
  bool holding_ = false;
  bool building_ = false;
  uint64_t heldSteps_ = 0;
  double enteredAt_ = 0;  // game time the newest scene was entered
  Ptr<Scene> running_;
  std::vector<Ptr<Scene>> stack_;
  ActionManager actions_;
  Scheduler scheduler_;
  EventDispatcher events_;
  TextureCache textures_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Files> files_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<UrlOpener> url_;
  std::vector<DirectorObserver*> observers_;
  Size frameSize_{kDesignWidth, kDesignHeight};
  double time_ = 0;
  double frameInterval_ = 1.0 / 60.0;
  uint64_t frames_ = 0;
  bool paused_ = false;
  bool sceneLeft_ = false;  // a scene went away this step: drop pictures nobody uses
  // The scene the loader's pictures were last decoded for (compared, never followed).
  const Scene* prefetchedFor_ = nullptr;
  bool skipNextDt_ = false;
  bool ended_ = false;
};

}  // namespace eng

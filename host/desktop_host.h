// The desktop host: SDL set-up, the window or the headless surface, input mapping, the main
// loop, pictures, replay, recording, trace and statistics.
#pragma once

#include <SDL.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "host/options.h"
#include "host/replay.h"
#include "host/stats.h"
#include "host/trace.h"

namespace eng {
class Application;
class Renderer;
}  // namespace eng

namespace host {

// The largest rectangle of the given aspect ratio centred in an output of outW x outH
// (letterboxing: bars above and below, or left and right).
SDL_Rect letterbox(int outW, int outH, int aspectW, int aspectH);

// Runs the game on a desktop. Headless, there is no window: the picture is drawn by the
// software renderer into a surface, only on frames that need a picture, and audio is silent.
class DesktopHost : public eng::DirectorObserver {
 public:
  explicit DesktopHost(Options options);
  ~DesktopHost() override;
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  // SDL, the window (or the headless surface) and renderer, the director's services, trace,
  // replay and recording. False with a message when something essential fails.
  bool init(std::string& error);
  // The exit code for a failed init: 2 when the command line's replay script cannot be played,
  // else 1.
  int initFailureCode() const { return initFailureCode_; }
  // Starts the game through the application (or the sample scene with --sample); with --scene
  // the chosen scene then replaces the splash at once.
  bool launch(std::unique_ptr<eng::Application> app, std::string& error);
  // The main loop until the game ends, the window closes or --seconds is reached; then the
  // exit pictures and statistics. Returns the exit code.
  int run();
  // One frame: input (SDL events, replay events due), one step of game time, the picture
  // when one is needed (always in a window), pictures due, statistics.
  void frame();
  // Handles every pending SDL event.
  void pumpEvents();
  // Handles one SDL event (input, window changes, quit).
  void handleEvent(const SDL_Event& e);
  // Draws the current frame; captures it into file when non-empty. Returns the capture result.
  bool drawFrame(const std::string& captureFile = {});

  // Window point (top-left origin, in the window's current size) to canvas point, through the
  // letterbox that keeps the start aspect ratio.
  eng::Vec2 windowToCanvas(float x, float y) const;
  const LayerMapping& layerMapping() const { return mapping_; }
  bool quitRequested() const { return quit_; }
  bool inBackground() const { return background_; }
  const FrameStats& stats() const { return stats_; }
  eng::Renderer* renderer() const { return renderer_.get(); }
  // Frames run so far.
  uint64_t frameCount() const { return frames_; }
  const Options& options() const { return opts_; }

  // Waits until the next frame is due in real time (one frame every 1/60 s); returns at once
  // with --headless --fast.
  void pace();
  // Waits d of real time; in a browser the wait hands the turn to the page's event loop.
  void waitFor(std::chrono::steady_clock::duration d);
  // True for the frames of fast self-play in a page that run before the browser's next turn.
  bool betweenTurns() const;
  // Where self-play's fingers are, in canvas points: each is drawn over the picture as a
  // translucent circle, like the toast.
  void setFingerMarkers(std::vector<eng::Vec2> canvasPoints) { markers_ = std::move(canvasPoints); }
  const std::vector<eng::Vec2>& fingerMarkers() const { return markers_; }
  // Writes an input event to the --record file (self-play's input goes through here).
  void recordInput(const ReplayEvent& e) { recorder_.write(e); }
  // Self-play is about to deliver input outside a frame: the time it takes counts as the next
  // frame's update (--stats).
  void inputComing() {
    if (!inputSince_) inputSince_ = std::chrono::steady_clock::now();
  }

  // DirectorObserver: schedules the --shots pictures and marks the frame as a scene change.
  void sceneEntered(eng::Scene* s) override;
  // A scene went (its pictures are dropped at the end of the step): the heap is trimmed then.
  void sceneLeft(eng::Scene* s) override;

 private:
  // Live touch fingers of the host (SDL finger id -> finger number).
  struct Finger {
    int id;
    eng::Vec2 pos;
  };
  enum class Phase { Down, Move, Up, Cancel };
  void deliver(Phase phase, int finger, eng::Vec2 canvas);
  int freeFingerId() const;
  size_t liveFingers() const;
  void enterBackground();
  void enterForeground();
  void toggleFullscreen();
  void mouseDown(float x, float y);
  void mouseMove(float x, float y);
  void mouseUp(float x, float y);
  void applyReplay(double now);
  // --scene: puts the chosen scene in place of the splash right after start-up.
  void enterStartScene();
  bool setupWindow(std::string& error);
  // Checks the asset pack against its manifest and gives the texture cache the sizes of its
  // placeholders; false only when there is no pack at all.
  bool checkPack(std::string& error);
  // Above this many output pixels per design point the 2x pictures and labels are used.
  static constexpr float kDenseWindowScale = 1.3f;
  // On a big output: the pack's 2x pictures (images-2x/) and labels drawn at 2x.
  void useDensePictures();
  // Reads, checks and queues the --replay script.
  bool loadReplay(std::string& error);
  bool captureWindow(const SDL_Rect& area, const std::string& file);
  std::string assetDir() const;
  void takeDueShots(bool atExit);
  void shutdown();

  Options opts_;
  bool sdlStarted_ = false;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<eng::Renderer> renderer_;
  std::unique_ptr<eng::Application> app_;
  Trace trace_;
  bool tracing_ = false;
  std::unique_ptr<ReplayPlayer> replay_;
  ReplayRecorder recorder_;
  FrameStats stats_;
  LayerMapping mapping_;
  int startW_ = 1136, startH_ = 640;  // the aspect ratio the picture keeps
  int winW_ = 1136, winH_ = 640;      // window size in points
  bool quit_ = false;
  bool background_ = false;
  uint64_t frames_ = 0;
  double lastDrawSeconds_ = 0;  // how long the last drawFrame took, capture excluded
  std::chrono::steady_clock::time_point deadline_{};  // when the next frame is due (pace)
  bool pacing_ = false;
  std::chrono::steady_clock::time_point lastTurn_{};  // when the page last had its turn
  std::vector<eng::Vec2> markers_;                    // self-play's fingers, canvas points

  // Mouse as finger 0, and Ctrl + drag's mirrored finger 1.
  bool mouseDown_ = false;
  bool gesture_ = false, mirrorDown_ = false;
  eng::Vec2 pressPoint_, mirrorPos_, mousePos_;
  std::map<SDL_FingerID, Finger> fingers_;

  // Pictures due: game time and file name.
  struct Shot {
    double due;
    std::string file;
  };
  std::vector<Shot> shots_;
  int shotCounter_ = 0;
  bool observing_ = false;
  bool sceneEnteredInStep_ = false;  // the last step entered a scene (for --stats)
  bool trimDue_ = false;             // a scene left in the last step
  std::optional<std::chrono::steady_clock::time_point> inputSince_;
  int initFailureCode_ = 1;
  std::vector<std::string> packProblems_;  // said once the trace is attached
  bool outputFailed_ = false;  // a --screenshot, --shots, --trace or --record file was not written
};

}  // namespace host

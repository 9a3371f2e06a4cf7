// Self-play in the desktop host (`biscuit --autoplay`): the game plays itself, one host frame
// per script frame, and ends with a summary of what it went through.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "app/play_script.h"
#include "game/autoplay.h"

namespace host {

class DesktopHost;

// What a self-play run went through, for its summary.
struct AutoplayRun {
  // Something that happened at a game time: a scene entered (name) or a level completed
  // (name: the level, scene: where it was completed).
  struct Mark {
    double t = 0;
    std::string name, scene;
  };
  AutoplayReport report;
  std::vector<Mark> scenes;
  std::vector<Mark> completes;
  double gameSeconds = 0;  // game time at the end
  double wallSeconds = 0;
  // Why the run ended before the script did: "the --seconds limit", "the window was closed",
  // "the game ending itself".
  std::string stopped;
  std::string recordFile;  // where its input was recorded, if anywhere

  // 0 when the game got through (or a person closed the window), 3 when it got stuck or ran out
  // of time.
  int exitCode() const;
};

// The summary printed at the end: the outcome, each scene reached, each complete event, the
// game and wall time, and how to replay the recording.
std::string formatAutoplaySummary(const AutoplayRun& run);

// A play context on the desktop host: each frame is a full host frame (window events, one step,
// the picture when there is a window or one is due, the real-time wait unless --headless
// --fast). The script's input is recorded with --record and its fingers are shown as markers.
// A frame past --seconds, or after the window closed, ends the script early (AutoplayStop);
// fingers still down then stay marked in the exit pictures, as they are still down in the game.
class HostPlayContext : public PlayContext {
 public:
  explicit HostPlayContext(DesktopHost& host);
  HostPlayContext(const HostPlayContext&) = delete;
  HostPlayContext& operator=(const HostPlayContext&) = delete;
  void frame() override;

 private:
  void input(double t, const std::string& kind, eng::Vec2 layer, int finger);
  DesktopHost& host_;
  std::map<int, eng::Vec2> fingers_;  // fingers down: canvas points
  std::string announced_;             // the last step written to the trace
};

// Thrown out of HostPlayContext::frame when the run must end before the script does.
struct AutoplayStop {
  std::string reason;
};

// Plays the whole game from where it is (just after start-up, on the splash) with a
// HostPlayContext, writes the summary to out (and an `autoplay` line to the trace) and returns
// the exit code.
int runAutoplay(DesktopHost& host, std::ostream& out, AutoplayRun* result = nullptr);

}  // namespace host

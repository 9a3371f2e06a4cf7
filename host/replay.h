// Input scripts: the replay format, its parser, the player that feeds a script to the game and
// the recorder that writes real input in the same format.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace host {

// The fit factors the game's root layers are scaled by about (568, 320) for a window of
// w x h pixels: the design aspect over the window's; above 1 the window is narrower and the
// vertical factor shrinks, below 1 the horizontal one does.
struct LayerMapping {
  float sx = 1, sy = 1;
  static LayerMapping forWindow(float w, float h);
  // Layer point (the scenes' coordinates) to canvas (world) point, and back.
  eng::Vec2 layerToCanvas(eng::Vec2 p) const;
  eng::Vec2 canvasToLayer(eng::Vec2 p) const;
};

// One line of a script.
struct ReplayEvent {
  enum Kind { Down, Move, Up, Cancel, Back };
  double time = 0;  // seconds of game time
  Kind kind = Down;
  eng::Vec2 pos;  // layer coordinates
  int finger = 0;
  int line = 0;  // line number in the script (1-based), for messages
  bool operator==(const ReplayEvent&) const = default;
};

// The latest time a script may name (about eleven days of game time).
constexpr double kMaxReplayTime = 1e6;

// The window a recording was made in, from its "# window WxH" header line.
struct ReplayWindow {
  bool known = false;
  int width = 0, height = 0;
};

// A parse failure: the 1-based line and what is wrong with it.
struct ReplayError {
  int line = 0;
  std::string message;
};

// Parses a script: `TIME down|move|up|cancel X Y [FINGER]` or `TIME back`, blank lines and `#`
// comments (whole line or after an event). Times are 0..kMaxReplayTime and never go
// backwards; coordinates must fit a float; fingers are 0..63. A "# window WxH" line (a
// recording's header) fills window when given. Returns false if any line is bad; every bad line
// is listed in errors (its text shown printable) and the good ones are still in out.
bool parseReplay(const std::string& text, std::vector<ReplayEvent>& out,
                 std::vector<ReplayError>& errors, ReplayWindow* window = nullptr);
// One event as a script line (no newline).
std::string formatReplayEvent(const ReplayEvent& e);

// Hands out the events of a script frame by frame: an event is due at the first frame whose
// game time is at or after the event's time (within 5e-5 s, so a recorded frame time written
// with 4 decimals comes back at its own frame).
class ReplayPlayer {
 public:
  explicit ReplayPlayer(std::vector<ReplayEvent> events) : events_(std::move(events)) {}
  // Events due at a frame with game time now, in script order; each is returned once.
  std::vector<ReplayEvent> due(double now);
  bool finished() const { return next_ >= events_.size(); }

 private:
  std::vector<ReplayEvent> events_;
  size_t next_ = 0;
};

// Writes input events in the replay format as they happen.
class ReplayRecorder {
 public:
  ReplayRecorder() = default;
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;
  // Starts the file with the format line and the window header.
  bool open(const std::string& path, int windowW, int windowH);
  // Writes one more line (the header line with open).
  void line(const std::string& text);
  void write(const ReplayEvent& e);
  // Closes the file; false when any line could not be written (a full disk).
  bool close();
  bool failed() const { return failed_; }

 private:
  std::FILE* f_ = nullptr;
  bool failed_ = false;
};

}  // namespace host

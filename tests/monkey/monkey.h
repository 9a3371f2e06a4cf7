// The monkey: seeded random input over the running game (taps, drags, swipes, two fingers,
// cancels, the back key, focus loss), with the game's invariants checked after every event, and
// the shrinking of a failing run into a short replay file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {
class Scene;
}

namespace monkey {

// One thing the monkey does to the game. Points are in layer coordinates of the design canvas.
struct Input {
  enum Kind { Down, Move, Up, Cancel, Back, Background, Foreground, Frames };
  Kind kind = Frames;
  eng::Vec2 p;
  int finger = 0;
  int frames = 0;  // Frames: how many frames of 1/60 s to run
};

// Where an episode's storm starts: start-up (the splash), the main menu, level select, or the
// activity of a level index 0..7.
constexpr int kStartUp = -3;
constexpr int kMainMenu = -2;
constexpr int kLevelSelect = -1;
// A scene the caller builds (Episode::scene), entered directly after start-up.
constexpr int kCustom = -4;
std::string startName(int start);

// One episode: a fresh game (fresh preference file), the start scene, then the storm.
struct Episode {
  uint64_t seed = 1;
  int start = kStartUp;
  // How many inputs to generate (ignored when a script is given).
  size_t events = 1000;
  // Ends the episode once the start scene has been left (the per-scene storms).
  bool stopWhenLeft = false;
  // The host's finger limit.
  int maxTouches = 10;
  // A directory for the preference file.
  std::string storeDir;
  // Builds the start scene for kCustom.
  std::function<eng::Scene*()> scene;
};

// A broken invariant: after which input, and what broke.
struct Failure {
  size_t index = 0;
  std::string kind;  // a short key ("delivery", "loop", "gate", "prefs", "nodes")
  std::string what;
};

// What an episode did.
struct Outcome {
  std::vector<Input> inputs;  // every input given, in order
  // Game time at which each input was given, and the replay lines it produced.
  std::vector<double> times;
  std::vector<std::vector<std::string>> lines;
  std::optional<Failure> failure;
  size_t frames = 0;
  bool gameEnded = false;           // the exit popup's Yes ended the game
  bool leftStart = false;           // the start scene was left (with stopWhenLeft)
  std::vector<std::string> scenes;  // class names of the scenes entered
  size_t rightAnswers = 0;          // "Right" answers of the parental gate
  size_t protectedCalls = 0;        // addresses opened and MoreGame calls
};

// Runs an episode with generated input, or with the given script of inputs.
Outcome run(const Episode& e, const std::vector<Input>* script = nullptr);

// The shortest input list found that still breaks the same invariant: the shortest failing
// prefix (binary search, each try a fresh run), then pieces left out while it still fails.
// Returns the failing run of that list.
Outcome shrink(const Episode& e, const Outcome& failing, int maxTries = 300);

// Writes the run as a replay file (one input a line, focus changes as comments) into
// $BISCUIT_MONKEY_OUT or the working directory; returns its path.
std::string writeReplay(const Episode& e, const Outcome& o, const std::string& label);

// Writes an unfinished run's inputs as a replay file when the process dies (a crash or a
// sanitizer report): armed for the episode that is running.
void armCrashReplay(const Episode* e, const Outcome* o);

// Node counts of the start scene right after each of n entries (with a short storm and an exit
// between entries); a failure is reported in failure.
std::vector<size_t> entryNodeCounts(const Episode& e, int entries, size_t stormEvents,
                                    std::optional<Failure>& failure);

}  // namespace monkey

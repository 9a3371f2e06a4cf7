// The biscuit executable's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host {

// Everything the command line can set; defaults are a windowed game at 1136 x 640.
struct Options {
  bool headless = false;
  bool fast = false;
  int width = 1136, height = 640;
  bool windowGiven = false;
  std::optional<double> seconds;  // stop after this much game time
  std::optional<uint64_t> seed;
  std::string dataDir, assets;
  std::string screenshot, shotsDir;
  std::string replay, record, trace;
  bool stats = false;
  // --loader: "thread" decodes the next scene's pictures on a worker thread, "main" as they are
  // asked for; empty: the thread, except with --headless --fast.
  std::string loader;
  bool log = false;
  bool sample = false;
  bool autoplay = false;  // the game plays itself (self-play) and prints a summary
  // --scene: the scene that replaces the splash at once after start-up, as "MainScreen",
  // "LevelScreen" or "level0".."level7"; empty: the game starts with the splash.
  std::string scene;
  bool help = false;
};

// Reads the arguments (argv[0] excluded). Returns false with a message in error for an unknown
// option, a missing value or a value of the wrong form.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);

// The level index of a --scene name "level0".."level7", or -1 for any other name.
int sceneLevel(const std::string& scene);

// The text `biscuit --help` prints.
std::string helpText();

}  // namespace host

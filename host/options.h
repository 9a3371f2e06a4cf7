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
  bool log = false;
  bool sample = false;
  bool autoplay = false;  // the game plays itself (self-play) and prints a summary
  bool help = false;
};

// Reads the arguments (argv[0] excluded). Returns false with a message in error for an unknown
// option, a missing value or a value of the wrong form.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);

// The text `biscuit --help` prints.
std::string helpText();

}  // namespace host

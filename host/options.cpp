/*
 * Turns the command line into an Options value and supplies the usage text. parseOptions walks the
 * arguments once, passes values with a fixed form through small parsers, then checks the
 * combinations that can only be judged when the whole line is known. It stops at the first mistake
 * with a message in error, so after a failure the Options may be half filled. A --scene name is
 * stored in its short form, which is the form sceneLevel turns into a level number.
 */
#include "host/options.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "game/levels.h"

namespace host {

namespace {

// Splits at the first x or X, so "2340x1080" gives w 2340 and h 1080, while "10x20x30" fails
// because "20x30" is not one number. When only the second half is bad, w has already been
// overwritten.
bool parseSize(std::string_view s, int& w, int& h) {
  size_t x = s.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  auto num = [](std::string_view t, int& v) {
    if (t.empty()) return false;
    // from_chars skips no spaces and takes no plus sign; comparing p with the end refuses trailing
    // characters, as in "640px".
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && p == t.data() + t.size() && v >= 1 && v <= 16384;
  };
  return num(s.substr(0, x), w) && num(s.substr(x + 1), h);
}

bool parseSeconds(const std::string& s, double& v) {
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  // An empty string needs its own test: strtod then leaves end at the start, which is also the end
  // of the text. isfinite refuses "inf", "nan" and numbers too big for a double, such as 1e999.
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(v) && v >= 0;
}

bool parseSeed(std::string_view s, uint64_t& v) {
  if (s.empty()) return false;
  // With an unsigned target from_chars refuses a minus sign, and a number above the 64-bit range
  // comes back as an error instead of wrapping round.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

// A --scene name in its short form: MainScreen, LevelScreen, levelN; a level may also carry its
// activity's scene name, the way the monkey names its per-scene runs (level0-BathView).
bool parseScene(const std::string& s, std::string& out) {
  if (s == "MainScreen" || s == "LevelScreen") {
    out = s;
    return true;
  }
  // The length test comes first because s[5] is read next; "level" alone stops here.
  if (s.rfind("level", 0) != 0 || s.size() < 6) return false;
  char digit = s[5];
  int index = digit - '0';
  // Must stay ahead of the levels() lookup below, which relies on index being in range. One digit
  // is read, so this form can name at most ten levels.
  if (digit < '0' || digit > '9' || index >= kLevelCount) return false;
  std::string rest = s.substr(6);
  // For "level0-BathView" the rest is "-BathView", which must match level 0's own sceneName; the
  // "2" left over from "level12" matches nothing and is refused.
  if (!rest.empty() && rest != std::string("-") + game::levels()[size_t(index)].sceneName)
    return false;
  // Drops the activity suffix, so both spellings store the same six characters.
  out = s.substr(0, 6);
  return true;
}

}  // namespace

// Expects the short form parseScene stores: "level3" gives 3. MainScreen, LevelScreen, an empty
// name and a long form such as "level0-BathView" all give -1.
int sceneLevel(const std::string& scene) {
  if (scene.size() != 6 || scene.rfind("level", 0) != 0) return -1;
  int index = scene[5] - '0';
  return index >= 0 && index < kLevelCount ? index : -1;
}

// argv must start after the program name. When an option is repeated, the last value wins.
bool parseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    // Accept --name=value as well as --name value.
    std::string inlineValue;
    bool hasInline = false;
    // Only the first '=' splits, so a value may contain more of them: "--data-dir=a=b" gives
    // "a=b". An argument that does not start with "--" is left whole.
    if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = a.substr(eq + 1);
      a = a.substr(0, eq);
      hasInline = true;
    }
    // Takes the inline value if there is one, even an empty one, else consumes the next argument
    // by advancing the loop's own i. That argument is taken as it stands, even when it looks like
    // an option.
    auto value = [&](std::string& v) {
      if (hasInline) {
        v = inlineValue;
        return true;
      }
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    // A switch given a value, as in "--fast=1", is an error rather than silently on.
    auto flag = [&](bool& f) {
      if (hasInline) {
        error = a + " takes no value";
        return false;
      }
      f = true;
      return true;
    };
    std::string v;
    if (a == "--headless") {
      if (!flag(o.headless)) return false;
    } else if (a == "--fast") {
      if (!flag(o.fast)) return false;
    } else if (a == "--stats") {
      if (!flag(o.stats)) return false;
    } else if (a == "--log") {
      if (!flag(o.log)) return false;
    } else if (a == "--sample") {
      if (!flag(o.sample)) return false;
    } else if (a == "--autoplay") {
      if (!flag(o.autoplay)) return false;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on after --help, so a mistake elsewhere on the line is still reported instead
      // of the help.
      if (!flag(o.help)) return false;
    } else if (a == "--window") {
      if (!value(v)) return false;
      if (!parseSize(v, o.width, o.height)) {
        error = "--window wants WIDTHxHEIGHT (for example 2340x1080), not '" + v + "'";
        return false;
      }
      o.windowGiven = true;
    } else if (a == "--seconds") {
      if (!value(v)) return false;
      double s = 0;
      if (!parseSeconds(v, s)) {
        error = "--seconds wants a number of seconds >= 0, not '" + v + "'";
        return false;
      }
      o.seconds = s;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      uint64_t s = 0;
      if (!parseSeed(v, s)) {
        error = "--seed wants a whole number >= 0, not '" + v + "'";
        return false;
      }
      o.seed = s;
    } else if (a == "--loader") {
      if (!value(v)) return false;
      if (v != "thread" && v != "main") {
        error = "--loader wants thread or main, not '" + v + "'";
        return false;
      }
      o.loader = v;
    } else if (a == "--scene") {
      if (!value(v)) return false;
      if (!parseScene(v, o.scene)) {
        // kLevelCount decides which levels are accepted; the range in this message and in the help
        // is plain text and has to be changed along with it.
        error = "--scene wants MainScreen, LevelScreen or level0..level7, not '" + v + "'";
        return false;
      }
    } else if (a == "--data-dir" || a == "--assets" || a == "--screenshot" || a == "--shots" ||
               a == "--replay" || a == "--record" || a == "--trace") {
      if (!value(v)) return false;
      // "--replay=" would otherwise get through, and the checks after the loop read an empty
      // o.replay as no script given.
      if (v.empty()) {
        error = a + " needs a non-empty value";
        return false;
      }
      if (a == "--data-dir") o.dataDir = v;
      if (a == "--assets") o.assets = v;
      if (a == "--screenshot") o.screenshot = v;
      if (a == "--shots") o.shotsDir = v;
      if (a == "--replay") o.replay = v;
      if (a == "--record") o.record = v;
      if (a == "--trace") o.trace = v;
    } else {
      // Quotes argv[i] rather than a, which has lost any "=value" part; i has not moved in this
      // branch.
      error = "unknown option '" + std::string(argv[i]) + "' (try --help)";
      return false;
    }
  }
  // The combination checks wait until the loop is done, so the order of options does not matter:
  // "--fast --headless" is as good as the reverse.
  if (o.fast && !o.headless) {
    error = "--fast only works together with --headless";
    return false;
  }
  // Self-play makes its own input and plays the game itself.
  if (o.autoplay && !o.replay.empty()) {
    error = "--autoplay and --replay cannot be used together";
    return false;
  }
  if (o.autoplay && o.sample) {
    error = "--autoplay plays the game, not the --sample scene";
    return false;
  }
  // The scene replaces the game's splash; self-play and the sample scene start their own way.
  if (!o.scene.empty() && (o.autoplay || o.sample)) {
    error = std::string("--scene cannot be used with ") + (o.autoplay ? "--autoplay" : "--sample");
    return false;
  }
  return true;
}

// The text ends with its own newline, so it can be printed as it is. Option names, defaults and
// ranges are repeated here by hand and must follow changes to parseOptions.
std::string helpText() {
  return R"(Usage: biscuit [OPTIONS]

Biscuit, a puppy-care game. Without options it opens a 1136 x 640 window.

Window and running:
  --headless         no window: software rendering at 1136x640 (or --window), silent audio
  --fast             with --headless: advance game time 1/60 s per frame as fast as the
                     machine allows (without it the headless game runs in real time)
  --window WxH       start size in pixels, e.g. 2340x1080 or 2048x1536; the picture keeps
                     this aspect ratio when the window is resized (letterboxed)
  --seconds S        stop after S seconds of game time
  --seed N           seed of the game's random numbers
  --loader MODE      thread: the next scene's pictures are decoded on a worker thread while
                     the game goes on (the default, except with --headless --fast); main:
                     each picture is decoded when it is first asked for
  --sample           show the built-in engine sample scene instead of the game
  --scene NAME       after start-up, replace the splash at once with NAME: MainScreen,
                     LevelScreen, or level0..level7 (also level0-BathView, ...), a level
                     entered the way level select enters it, with its music; the start the
                     monkey gives its per-scene storms, so their replay files play here
  --autoplay         the game plays itself from the splash through every level back to
                     level select, then prints what it saw and exits (0 when it got through,
                     3 when it got stuck or ran out of --seconds); in a window it is a demo
                     at a natural pace with a marker where its finger touches, with
                     --headless --fast it runs as fast as the machine allows

Files:
  --data-dir DIR     writable directory (saved pictures, prefs.txt)
  --assets DIR       asset root; else $BISCUIT_ASSETS, else ../share/biscuit next to the
                     executable, else the pack in the build tree
  --screenshot FILE  save the last frame as a PNG at exit
  --shots DIR        save a PNG 1 s of game time after every scene entered and at exit
                     (001-SplashScreen.png, 002-MainMenu.png, ..., NNN-exit.png)

Testing:
  --replay FILE      play an input script: one event a line,
                       TIME down|move|up|cancel X Y [FINGER]
                       TIME back
                     TIME in seconds of game time, X Y in the 1136x640 layer coordinates,
                     '#' starts a comment; headless without --seconds, the run ends
                     3 s after the last event
  --record FILE      write the real input (mouse, touch, back key) in the replay format;
                     with --autoplay, the self-play's touches too (replay them with
                     --replay FILE --seconds S, S from the self-play summary)
  --trace FILE       write a JSON-lines trace of scenes, sounds, preferences, files, host
                     calls, URLs, log lines and touches (see host/TRACE.md)
  --stats            at exit print frame cost per scene (update and render: median, p99,
                     max) and the peak memory
  --log              copy the game's debug log lines to standard error

Keys and mouse in the window:
  mouse = one finger; Ctrl + drag = two fingers mirrored around the press point (pinch and
  turn); Escape or Backspace = back; F11 = fullscreen on/off
)";
}

}  // namespace host

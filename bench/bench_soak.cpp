// The soak: the whole self-play over and over (main menu, every level, back to level select)
// for a virtual hour or more, headless and fast through the desktop host, the next scenes'
// pictures decoded on the loader thread. Reports the resident memory after each round and its
// growth per hour of game time from the second round on (the first one opens fonts and fills
// the allocator's pools), against the budget of 1 MB an hour.
// BISCUIT_SOAK_ROUNDS sets the number of rounds (default 10, about 68 minutes of game time).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/routes.h"
#include "engine/platform/application.h"
#include "game/autoplay.h"
#include "host/autoplay_host.h"
#include "host/desktop_host.h"
#include "host/options.h"

namespace {

double residentMiB() {
  std::ifstream in("/proc/self/statm");
  long size = 0, resident = 0;
  in >> size >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const char* env = std::getenv("BISCUIT_SOAK_ROUNDS");
  const int rounds = env ? std::max(3, std::atoi(env)) : 10;
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("biscuit-soak-" + std::to_string(getpid()));
  host::Options o;
  o.headless = o.fast = true;
  o.loader = "thread";
  o.dataDir = data.string();
  int code = 0;
  {
    host::DesktopHost desktop(o);
    std::string error;
    if (!desktop.init(error) || !desktop.launch(createGameApplication(), error)) {
      std::cerr << "bench_soak: " << error << '\n';
      return 1;
    }
    auto& d = eng::Director::get();
    host::HostPlayContext ctx(desktop);
    double firstT = 0, firstMiB = 0;
    for (int r = 1; r <= rounds; ++r) {
      AutoplayReport report;
      if (!autoplayWholeGame(ctx, report)) {
        std::cerr << "bench_soak: self-play stuck in " << report.stuckScene << " at "
                  << report.lastStep << '\n';
        code = 3;
        break;
      }
      const double mib = residentMiB();
      std::printf("round %2d  game time %7.1f min  resident %6.1f MiB\n", r, d.time() / 60.0, mib);
      std::fflush(stdout);
      if (r == 2) firstT = d.time(), firstMiB = mib;
      if (r >= 3 && r == rounds) {
        const double hours = (d.time() - firstT) / 3600.0;
        const double growth = (mib - firstMiB) / hours;
        std::printf("growth from round 2 on: %+.2f MiB per hour of game time (budget 1 MB) %s\n",
                    growth, growth < 1.0 ? "ok" : "OVER");
      }
      // Back to the start of the next round.
      enterMainMenu(eng::TransitionKind::FadeBlack, 0.5f);
    }
  }
  std::filesystem::remove_all(data);
  return code;
}

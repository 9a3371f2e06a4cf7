// The whole self-play, headless on the software renderer at 1136 x 640, every frame drawn:
// per-scene median, p99 and max of update + render (the scene hand-overs in a row of their
// own), the worst frame at a scene change and the peak memory, set against the frame budgets. Run
// it on one core (`taskset -c 0`).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/platform/application.h"
#include "host/desktop_host.h"
#include "host/options.h"

// `bench_selfplay main` decodes every picture when it is first asked for, as before the loader.
int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("biscuit-bench-" + std::to_string(getpid()));
  host::Options o;
  o.headless = o.fast = o.autoplay = o.stats = true;
  o.dataDir = data.string();
  // As in a window: the next scene's pictures are decoded on the loader thread.
  o.loader = argc > 1 && std::string(argv[1]) == "main" ? "main" : "thread";
  int code = 0;
  {
    host::DesktopHost desktop(o);
    std::string error;
    if (!desktop.init(error) || !desktop.launch(createGameApplication(), error)) {
      std::cerr << "bench_selfplay: " << error << '\n';
      return 1;
    }
    std::ostringstream summary;  // self-play's own summary and the --stats table
    std::streambuf* old = std::cout.rdbuf(summary.rdbuf());
    code = desktop.run();
    std::cout.rdbuf(old);
    const std::string text = summary.str();
    std::cout << text.substr(std::min(text.size(), text.find("Frame cost per scene")));

    const host::FrameStats& st = desktop.stats();
    double worstP99 = 0;
    std::string worstScene;
    // A built scene's heaviest moments; the hand-overs between scenes count as scene changes.
    for (const std::string& s : st.scenes()) {
      if (s == host::FrameStats::kHandOvers) continue;
      host::Summary f = st.frames(s);
      if (f.p99 > worstP99) worstP99 = f.p99, worstScene = s;
    }
    const host::Summary handOvers = st.frames(host::FrameStats::kHandOvers);
    const double peakMiB = double(host::FrameStats::peakMemoryKiB()) / 1024.0;
    std::printf("Budgets\n");
    std::printf("  worst scene-change frame %8.3f ms  (budget 16.7 ms) %s\n",
                st.worstSceneChange() * 1e3, st.worstSceneChange() <= 1.0 / 60 ? "ok" : "OVER");
    std::printf("  worst hand-over frame    %8.3f ms  (budget 16.7 ms, p99 %.3f ms) %s\n",
                handOvers.max * 1e3, handOvers.p99 * 1e3,
                handOvers.max <= 1.0 / 60 ? "ok" : "OVER");
    std::printf("  highest frame p99        %8.3f ms  (budget 3 ms, %s) %s\n", worstP99 * 1e3,
                worstScene.c_str(), worstP99 <= 0.003 ? "ok" : "OVER");
    std::printf("  peak memory              %8.1f MiB (budget 50 MiB, %s) %s\n", peakMiB,
                st.peakScene().c_str(), peakMiB <= 50 ? "ok" : "OVER");
  }
  std::filesystem::remove_all(data);
  return code;
}

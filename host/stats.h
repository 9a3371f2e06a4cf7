// Frame-cost statistics per scene and the peak memory, printed by --stats.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace host {

// Median, 99th percentile and maximum of a set of durations.
struct Summary {
  size_t count = 0;
  double median = 0, p99 = 0, max = 0;
};
// Nearest-rank percentiles (p in 0..100) of the samples; an empty set gives zeros.
Summary summarize(std::vector<double> samples);

// Collects, per scene class name, how long each frame's update and render took (seconds).
class FrameStats {
 public:
  // render < 0: the frame was not drawn (headless frames are drawn only when needed).
  void add(const std::string& scene, double update, double render);
  // One block per scene, in order of first appearance: frames, update and render cost in ms.
  void report(std::ostream& out) const;
  Summary updates(const std::string& scene) const;
  Summary renders(const std::string& scene) const;
  // Peak resident memory of the process in KiB (getrusage maxrss).
  static long peakMemoryKiB();

 private:
  struct Samples {
    std::vector<double> update, render;
  };
  std::map<std::string, Samples> byScene_;
  std::vector<std::string> order_;
};

}  // namespace host

// Frame-cost statistics per scene and the peak memory, printed by --stats.
#pragma once

#include <array>
#include <cstdint>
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

// Durations counted in a fixed number of bins, each 2 % wider than the one before (1 us to
// over 10 s), so hours of frames take the same few kilobytes. Percentiles are the middle of
// their bin (within 1 %, clamped to the smallest and largest sample); the maximum is exact.
class Histogram {
 public:
  static constexpr size_t kBins = 1024;
  void add(double seconds);
  size_t count() const { return count_; }
  // Nearest rank, like summarize().
  double percentile(double p) const;
  Summary summary() const;

 private:
  std::array<uint32_t, kBins> bins_{};
  size_t count_ = 0;
  double min_ = 0, max_ = 0;
};

// Collects, per scene class name, how long each frame's update and render took (seconds), as
// histograms: memory does not grow with the number of frames.
class FrameStats {
 public:
  // render < 0: the frame was not drawn. sceneChange: the step changed the running scene (the
  // next scene was built in it), so its cost is what a child sees when tapping play or next.
  // handOver: the frame showed a scene hand-over (a cross-fade, a fade through black); its cost
  // goes to the kHandOvers row rather than the scene's own, which keeps a built scene's frames.
  void add(const std::string& scene, double update, double render, bool sceneChange = false,
           bool handOver = false);
  static constexpr const char* kHandOvers = "(hand-overs)";
  // One block per scene, in order of first appearance: frames, update, render and whole frame
  // cost in ms; then the worst scene-change frame and the peak memory.
  void report(std::ostream& out) const;
  // The share of the picture a drawn frame drew (0..1), where frames draw only what changed
  // (headless); reported as the mean and the frames that drew all of it.
  void addDrawnShare(double share);
  Summary updates(const std::string& scene) const;
  Summary renders(const std::string& scene) const;
  // Update plus render of the frames that were drawn (update alone of the others).
  Summary frames(const std::string& scene) const;
  // Scene class names in order of first appearance.
  const std::vector<std::string>& scenes() const { return order_; }
  // The most expensive frame that changed scene (seconds) and the scene it left.
  double worstSceneChange() const { return worstChange_; }
  const std::string& worstSceneChangeFrom() const { return worstChangeFrom_; }
  // Peak resident memory of the process in KiB (getrusage maxrss).
  static long peakMemoryKiB();
  // Where the peak was reached, as far as the frames added tell: the scene of the frame in
  // which it last grew, how many frames of that scene came in a row before it (0: its first)
  // and the frame's number among all frames added (from 1; 0 before any frame).
  const std::string& peakScene() const { return peakScene_; }
  size_t peakFrameInScene() const { return peakInScene_; }
  size_t peakFrame() const { return peakFrame_; }

 private:
  struct Scene {
    Histogram update, render, frame;
  };
  const Scene* find(const std::string& scene) const;
  std::map<std::string, Scene> byScene_;
  std::vector<std::string> order_;
  double worstChange_ = 0, worstChangeUpdate_ = 0;
  std::string worstChangeFrom_;
  long peakKiB_ = 0;
  size_t sharesAdded_ = 0, wholeFrames_ = 0;
  double shareSum_ = 0;
  std::string peakScene_, lastScene_;
  const std::string handOverRow_ = kHandOvers;
  size_t peakInScene_ = 0, peakFrame_ = 0, framesSeen_ = 0, inScene_ = 0;
};

}  // namespace host

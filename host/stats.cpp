/*
 * Collects durations in seconds and reports them in milliseconds. Summaries come in two ways:
 * summarize sorts a full list for exact ranks, while Histogram counts samples in logarithmic bins,
 * so its memory does not grow with the number of frames but its percentiles are estimates.
 * FrameStats feeds three histograms per row from each frame and separately tracks the costliest
 * scene change, the memory peak and the share of the picture drawn; report prints whatever has
 * been gathered so far.
 */
#include "host/stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace host {

namespace {

constexpr double kFirstBin = 1e-6;  // seconds
// Each bin's upper edge is 2 % above its lower one, so precision is relative, alike for short and
// long times.
const double kLogStep = std::log(1.02);

size_t binOf(double seconds) {
  // Written as a negation so that NaN also lands in bin 0.
  if (!(seconds > kFirstBin)) return 0;
  // For 1 ms, ln(1000) / ln(1.02) is about 348.8, so the sample goes to bin 349.
  double i = std::floor(std::log(seconds / kFirstBin) / kLogStep) + 1;
  // The limit is applied while the value is still a double, so even an infinite time converts to a
  // valid index, the last bin.
  return size_t(std::min(i, double(Histogram::kBins - 1)));
}

// The middle of a bin: bin 0 holds everything up to 1 us.
double binMiddle(size_t bin) {
  if (bin == 0) return kFirstBin;
  // Half a step back in the exponent gives the geometric middle: bin 349 yields about 0.9935 ms,
  // within 1 % of the times it covers.
  return kFirstBin * std::exp((double(bin) - 0.5) * kLogStep);
}

}  // namespace

// Takes its own copy because sorting reorders the samples. An empty list gives a default summary
// with count 0.
Summary summarize(std::vector<double> v) {
  Summary s;
  s.count = v.size();
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  auto rank = [&](double p) {
    // Nearest rank: the smallest sample with at least p% of the samples at or below it.
    size_t k = size_t(std::ceil(p / 100.0 * double(v.size())));
    // Ranks count from 1. With 10 samples the median is the 5th and p99 the 10th; the clamp keeps
    // p = 0 from indexing before the start.
    return v[std::clamp<size_t>(k, 1, v.size()) - 1];
  };
  s.median = rank(50);
  s.p99 = rank(99);
  s.max = v.back();
  return s;
}

void Histogram::add(double seconds) {
  // Negative times count as 0, and so does NaN, because a comparison with it is false and std::max
  // then keeps its first argument.
  seconds = std::max(0.0, seconds);
  ++bins_[binOf(seconds)];
  // The first sample sets both limits, which is why count_ must be raised after them.
  min_ = count_ == 0 ? seconds : std::min(min_, seconds);
  max_ = count_ == 0 ? seconds : std::max(max_, seconds);
  ++count_;
}

double Histogram::percentile(double p) const {
  if (count_ == 0) return 0;
  size_t k = std::clamp<size_t>(size_t(std::ceil(p / 100.0 * double(count_))), 1, count_);
  size_t seen = 0;
  for (size_t b = 0; b < kBins; ++b) {
    seen += bins_[b];
    // The clamp keeps the estimate inside the measured range: a single 1 ms sample returns 1 ms,
    // not the bin middle of 0.9935 ms.
    if (seen >= k) return std::clamp(binMiddle(b), min_, max_);
  }
  return max_;
}

Summary Histogram::summary() const {
  Summary s;
  s.count = count_;
  if (count_ == 0) return s;
  s.median = percentile(50);
  s.p99 = percentile(99);
  // The maximum is the exact sample, unlike the two percentiles above.
  s.max = max_;
  return s;
}

// A negative render time means the frame had no render part: it is left out of the render
// histogram and adds nothing to the whole. A hand-over frame's times go to a row of their own, but
// the worst change and the memory peak still name the scene passed in.
void FrameStats::add(const std::string& scene, double update, double render, bool sceneChange,
                     bool handOver) {
  const std::string& row = handOver ? handOverRow_ : scene;
  auto it = byScene_.find(row);
  if (it == byScene_.end()) {
    it = byScene_.try_emplace(row).first;
    // Each row name is noted once, when first seen, so the report keeps that order.
    order_.push_back(row);
  }
  it->second.update.add(update);
  if (render >= 0) it->second.render.add(render);
  const double whole = update + std::max(0.0, render);
  it->second.frame.add(whole);
  if (sceneChange && whole > worstChange_) {
    worstChange_ = whole;
    worstChangeUpdate_ = update;
    worstChangeFrom_ = scene;
  }
  // The high-water mark only grows: the last frame that raised it is where the peak is.
  ++framesSeen_;
  // Must run before lastScene_ changes. Frames in scenes A, B, B, A count B as 0 and 1, and the
  // return to A starts at 0 again.
  inScene_ = scene == lastScene_ ? inScene_ + 1 : 0;
  if (scene != lastScene_) lastScene_ = scene;
  if (const long peak = peakMemoryKiB(); peak > peakKiB_) {
    peakKiB_ = peak;
    peakScene_ = scene;
    peakInScene_ = inScene_;
    peakFrame_ = framesSeen_;
  }
}

// A plain lookup, so asking about an unknown scene adds no row; the callers turn null into an
// empty summary.
const FrameStats::Scene* FrameStats::find(const std::string& scene) const {
  auto it = byScene_.find(scene);
  return it == byScene_.end() ? nullptr : &it->second;
}

Summary FrameStats::updates(const std::string& scene) const {
  const Scene* s = find(scene);
  return s ? s->update.summary() : Summary{};
}

Summary FrameStats::renders(const std::string& scene) const {
  const Scene* s = find(scene);
  return s ? s->render.summary() : Summary{};
}

Summary FrameStats::frames(const std::string& scene) const {
  const Scene* s = find(scene);
  return s ? s->frame.summary() : Summary{};
}

long FrameStats::peakMemoryKiB() {
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  return u.ru_maxrss;  // KiB on Linux
}

void FrameStats::addDrawnShare(double share) {
  ++sharesAdded_;
  shareSum_ += share;
  // Shares of 1, 0.5 and 0 make the report say 50 % on average and all of the picture in 33.3 % of
  // the frames.
  if (share >= 1.0) ++wholeFrames_;
}

void FrameStats::report(std::ostream& out) const {
  char buf[256];
  out << "Frame cost per scene (ms)\n";
  std::snprintf(buf, sizeof buf, "  %-24s %7s  %-8s %8s %8s %8s\n", "scene", "frames", "part",
                "median", "p99", "max");
  out << buf;
  for (const auto& name : order_) {
    const Scene& s = byScene_.at(name);
    auto line = [&](const char* part, const Histogram& h, bool first) {
      // The update count stands for the row's frames since each frame adds one; the render count
      // can be lower, so every line ends with its own.
      Summary m = h.summary();
      std::snprintf(buf, sizeof buf, "  %-24s %7s  %-8s %8.3f %8.3f %8.3f  (%zu frames)\n",
                    first ? name.c_str() : "",
                    first ? std::to_string(s.update.count()).c_str() : "", part, m.median * 1e3,
                    m.p99 * 1e3, m.max * 1e3, m.count);
      out << buf;
    };
    line("update", s.update, true);
    line("render", s.render, false);
    line("frame", s.frame, false);
  }
  // The render part is not stored but derived: a 12 ms frame with a 9 ms update prints 3 ms.
  if (!worstChangeFrom_.empty()) {
    std::snprintf(
        buf, sizeof buf,
        "Worst scene-change frame: %.3f ms (leaving %s; update %.3f ms, render %.3f ms)\n",
        worstChange_ * 1e3, worstChangeFrom_.c_str(), worstChangeUpdate_ * 1e3,
        (worstChange_ - worstChangeUpdate_) * 1e3);
    out << buf;
  }
  // Also guards the divisions below against a count of zero.
  if (sharesAdded_ > 0) {
    std::snprintf(buf, sizeof buf,
                  "Drawn only where changed: %.1f %% of the picture a frame on average, all of it "
                  "in %.1f %% of the frames\n",
                  100.0 * shareSum_ / double(sharesAdded_),
                  100.0 * double(wholeFrames_) / double(sharesAdded_));
    out << buf;
  }
  std::snprintf(buf, sizeof buf, "Peak memory: %.1f MiB", double(peakMemoryKiB()) / 1024.0);
  out << buf;
  if (!peakScene_.empty()) {
    std::snprintf(buf, sizeof buf, " (reached in %s, %zu frames into its run; frame %zu)",
                  peakScene_.c_str(), peakInScene_, peakFrame_);
    out << buf;
  }
  out << '\n';
}

}  // namespace host

#include "host/stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace host {

Summary summarize(std::vector<double> v) {
  Summary s;
  s.count = v.size();
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  auto rank = [&](double p) {
    // Nearest rank: the smallest sample with at least p% of the samples at or below it.
    size_t k = size_t(std::ceil(p / 100.0 * double(v.size())));
    return v[std::clamp<size_t>(k, 1, v.size()) - 1];
  };
  s.median = rank(50);
  s.p99 = rank(99);
  s.max = v.back();
  return s;
}

void FrameStats::add(const std::string& scene, double update, double render) {
  auto [it, fresh] = byScene_.try_emplace(scene);
  if (fresh) order_.push_back(scene);
  it->second.update.push_back(update);
  if (render >= 0) it->second.render.push_back(render);
}

Summary FrameStats::updates(const std::string& scene) const {
  auto it = byScene_.find(scene);
  return it == byScene_.end() ? Summary{} : summarize(it->second.update);
}

Summary FrameStats::renders(const std::string& scene) const {
  auto it = byScene_.find(scene);
  return it == byScene_.end() ? Summary{} : summarize(it->second.render);
}

long FrameStats::peakMemoryKiB() {
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  return u.ru_maxrss;  // KiB on Linux
}

void FrameStats::report(std::ostream& out) const {
  char buf[256];
  out << "Frame cost per scene (ms)\n";
  std::snprintf(buf, sizeof buf, "  %-24s %7s  %-8s %8s %8s %8s\n", "scene", "frames", "part",
                "median", "p99", "max");
  out << buf;
  for (const auto& name : order_) {
    const Samples& s = byScene_.at(name);
    auto line = [&](const char* part, const std::vector<double>& v, bool first) {
      Summary m = summarize(v);
      std::snprintf(buf, sizeof buf, "  %-24s %7s  %-8s %8.3f %8.3f %8.3f  (%zu frames)\n",
                    first ? name.c_str() : "", first ? std::to_string(s.update.size()).c_str() : "",
                    part, m.median * 1e3, m.p99 * 1e3, m.max * 1e3, m.count);
      out << buf;
    };
    line("update", s.update, true);
    line("render", s.render, false);
  }
  std::snprintf(buf, sizeof buf, "Peak memory: %.1f MiB\n", double(peakMemoryKiB()) / 1024.0);
  out << buf;
}

}  // namespace host

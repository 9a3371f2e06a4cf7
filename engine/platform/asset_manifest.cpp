/*
 * Turns the tab-separated manifest text into an ordered entry list and a lookup from picture file
 * to listed size, and maps an entry to its place in the pack. Each parse empties and refills both
 * containers, so a pointer returned by pictureSize holds only until the next parse.
 */
#include "engine/platform/asset_manifest.h"

#include <charconv>
#include <sstream>

namespace eng {

namespace {

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> cols(1);
  for (char c : line) {
    if (c == '\t')
      cols.emplace_back();
    else if (c != '\r')
      cols.back() += c;
  }
  return cols;
}

// Takes only a whole positive integer: "64" gives 64, while "64px", "1.5", "-3" and an empty
// column give 0.
float toFloat(const std::string& s) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && v > 0 ? float(v) : 0.0f;
}

}  // namespace

bool AssetManifest::parse(const std::string& text) {
  entries_.clear();
  pictures_.clear();
  std::istringstream in(text);
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (header) {
      header = false;
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    auto c = splitTabs(line);
    if (c.size() < 4 || c[0].empty()) continue;
    Entry e{c[0], c[1], {toFloat(c[2]), toFloat(c[3])}};
    // A picture listed twice stays twice in entries_, but its later size wins here.
    if (e.kind == "picture" && e.size.width > 0 && e.size.height > 0) pictures_[e.file] = e.size;
    entries_.push_back(std::move(e));
  }
  return !entries_.empty();
}

const Size* AssetManifest::pictureSize(const std::string& file) const {
  auto it = pictures_.find(file);
  return it == pictures_.end() ? nullptr : &it->second;
}

std::string AssetManifest::packPath(const Entry& e) {
  if (e.kind == "picture" || e.kind == "particles") return "images/" + e.file;
  if (e.kind == "font" || e.kind == "licence") return "fonts/" + e.file;
  return e.file;
}

}  // namespace eng

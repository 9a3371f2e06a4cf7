// The list of files an asset pack holds, with the size each picture is drawn at. The pack ships
// it as "manifest.tsv"; start-up checks the pack against it and missing pictures are replaced by
// placeholders of the listed size, so hit boxes and play go on.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class AssetManifest {
 public:
  struct Entry {
    std::string file;
    std::string kind;  // "picture", "sound", "particles", "font", ...
    Size size;         // pictures only
  };

  // Reads tab-separated lines "file kind width height ..." after a header line; false when the
  // text has no entries.
  bool parse(const std::string& text);
  const std::vector<Entry>& entries() const { return entries_; }
  // The size a picture is listed at, or null.
  const Size* pictureSize(const std::string& file) const;
  // Where the pack keeps an entry, relative to its root ("images/x.png", "fonts/y.ttf", "z.mp3").
  static std::string packPath(const Entry& e);

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, Size> pictures_;
};

}  // namespace eng

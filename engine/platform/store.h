// The persistent key-value store: bools and ints in a small text file.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace eng {

// Values live in memory and reach the file on flush(). Flushing writes a temporary file of its
// own (several copies of the game may share one folder), syncs it and renames it into place, so
// the file always holds the old or the new contents.
//
// Reading tells apart a file that does not exist (a first start: flushes create it), a corrupt
// one (kept beside as "<name>.bad" when the first flush replaces it) and one that exists but
// cannot be read (no permission, not a regular file, too large, a read error): that file is
// never touched, the values live in memory only and every flush reports failure.
class Store {
 public:
  enum class LoadResult { Loaded, Missing, Corrupt, Unreadable };

  explicit Store(std::string path = {});
  // Reads the file again (drops unflushed changes).
  LoadResult load();
  LoadResult lastLoad() const { return lastLoad_; }
  // A one-line description of a file that could not be read or was corrupt (empty otherwise).
  const std::string& problem() const { return problem_; }
  // Files larger than this are not read (a store holds a few short lines).
  static constexpr size_t kMaxFileSize = 64 * 1024;
  bool getBool(const std::string& key, bool fallback = false) const;
  int getInt(const std::string& key, int fallback = 0) const;
  void setBool(const std::string& key, bool v);
  void setInt(const std::string& key, int v);
  bool has(const std::string& key) const { return values_.count(key) != 0; }
  // Returns false when the file could not be written.
  bool flush();
  const std::string& path() const { return path_; }
  void setPath(std::string p);
  // Called after every flush with its result (for traces).
  std::function<void(bool)> onFlush;
  // Whether text is a well-formed store file.
  static bool parse(const std::string& text, std::map<std::string, std::string>* out);

 private:
  std::string path_;
  std::map<std::string, std::string> values_;
  LoadResult lastLoad_ = LoadResult::Missing;
  std::string problem_;
};

}  // namespace eng

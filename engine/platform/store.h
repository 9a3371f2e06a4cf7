// The persistent key-value store: bools and ints in a small text file.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace eng {

// Values live in memory and reach the file on flush(). Flushing writes a temporary file, syncs
// it and renames it into place, so the file always holds the old or the new contents. A
// missing, unreadable or corrupt file reads as empty and is replaced at the next flush.
class Store {
 public:
  explicit Store(std::string path = {});
  // Reads the file again (drops unflushed changes).
  void load();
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
};

}  // namespace eng

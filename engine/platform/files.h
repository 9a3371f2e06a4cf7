// Asset lookup through search paths, and the writable directory.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Finds asset files by bare name (names may contain spaces and '&') under an asset root and its
// search paths, and owns the writable directory.
class Files {
 public:
  Files();
  void setAssetRoot(std::string dir);
  const std::string& assetRoot() const { return root_; }
  // Appends a folder (relative to the root) to the search paths; the root itself is searched
  // first.
  void addSearchPath(const std::string& sub);
  const std::vector<std::string>& searchPaths() const { return paths_; }
  void clearSearchPaths() { paths_.clear(); }
  // Full path of an existing asset, or empty.
  std::string fullPath(const std::string& name) const;
  // Called with every bare asset name looked up and whether it was found (checks and traces).
  std::function<void(const std::string& name, bool found)> onLookup;
  std::optional<std::string> readText(const std::string& name) const;

  // Default: $XDG_DATA_HOME/biscuit, else ~/.local/share/biscuit; created if missing.
  const std::string& writableDir();
  void setWritableDir(std::string dir);
  std::string writablePath(const std::string& name) { return writableDir() + "/" + name; }
  static bool exists(const std::string& path);
  static bool makeDirs(const std::string& dir);

  // Reads a regular file of at most limit bytes without ever blocking on it (a named pipe or a
  // device in its place is refused, not waited on). Missing only when nothing is there; for
  // Unreadable, why says what is wrong (no permission, not a regular file, too large, ...).
  enum class ReadResult { Read, Missing, Unreadable };
  static ReadResult readRegularFile(const std::string& path, size_t limit, std::string* text,
                                    std::string* why);

  // --- Writing files that must arrive whole -----------------------------------------------
  // Every write, the sync and the close are checked; on any failure the partial file is
  // removed and false is returned.
  // Creates path (replacing a file of that name) with exactly data.
  static bool writeWhole(const std::string& path, const std::string& data);
  // Writes data under a temporary name of its own beside path, then renames it into place and
  // syncs the folder: readers see the old file or the new one, never a part (several writers
  // may share one folder).
  static bool writeAtomically(const std::string& path, const std::string& data);
  // Tests: every write after this many more bytes fails as on a full disk (negative: never).
  static void failWritesAfterForTesting(long long bytes);

 private:
  std::string lookUp(const std::string& name) const;

  std::string root_;
  std::vector<std::string> paths_;
  std::string writable_;
};

}  // namespace eng

// Asset lookup through search paths, and the writable directory.
#include "engine/platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace eng {

namespace {

// An empty dir leaves the name as it is, so with no asset root set, names resolve against the
// working directory.
std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// stat follows symbolic links, so a link to a regular file counts as one.
bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string withoutTrailingSlashes(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// $XDG_DATA_HOME/biscuit when it is set to an absolute path (relative values are ignored, as
// the XDG rules ask), else $HOME/.local/share/biscuit, else the account's home directory.
std::string defaultWritableDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return join(withoutTrailingSlashes(xdg), "biscuit");
  const char* home = std::getenv("HOME");
  std::string base = home && home[0] ? home : "";
  if (base.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) base = pw->pw_dir;
  }
  // The last resort is a folder relative to the working directory.
  if (base.empty()) return "biscuit-data";
  return join(withoutTrailingSlashes(base), ".local/share/biscuit");
}

// Bytes left before writes fail as on a full disk (tests only); negative means no limit.
long long writeBudget = -1;

// write may take fewer bytes than asked, so this loops until all are out. On failure part of the
// data may already be in the file, and the caller has to remove it.
bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    size_t want = data.size() - done;
    // With a budget of 10 and 25 bytes of data, the first write asks for 10; the next round finds
    // 0 left and fails with ENOSPC. The budget is shared by all writes until it is set again.
    if (writeBudget >= 0 && static_cast<long long>(want) > writeBudget) {
      want = static_cast<size_t>(writeBudget);
      if (want == 0) {
        errno = ENOSPC;
        return false;
      }
    }
    ssize_t n = ::write(fd, data.data() + done, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (writeBudget >= 0) writeBudget -= n;
    done += static_cast<size_t>(n);
  }
  return true;
}

// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
std::string parentDir(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Writes, syncs and closes an open file, checking each; closes it in any case.
bool finish(int fd, const std::string& data) {
  // mkostemp creates files readable by the owner only, so the mode is set explicitly. The chain
  // stops at the first failing step.
  bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
  // close stands first in the expression so that it runs even when ok is already false.
  return (::close(fd) == 0) && ok;
}

}  // namespace

Files::ReadResult Files::readRegularFile(const std::string& path, size_t limit, std::string* text,
                                         std::string* why) {
  // O_NONBLOCK lets the open of a named pipe return at once, and O_NOCTTY keeps a terminal from
  // becoming the controlling one. The type is then checked on the open descriptor, so it describes
  // the very file that is read.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // Only ENOENT means missing. A path that runs through a plain file, for example, fails with
    // ENOTDIR and is Unreadable. Missing leaves why untouched.
    if (errno == ENOENT) return ReadResult::Missing;
    *why = std::strerror(errno);
    return ReadResult::Unreadable;
  }
  struct stat st {};
  ReadResult result = ReadResult::Read;
  const std::string tooLarge = "larger than " + std::to_string(limit) + " bytes";
  if (::fstat(fd, &st) != 0) {
    *why = std::strerror(errno);
    result = ReadResult::Unreadable;
  } else if (!S_ISREG(st.st_mode)) {
    *why = S_ISDIR(st.st_mode) ? "a directory" : "not a regular file";
    result = ReadResult::Unreadable;
  } else if (size_t(st.st_size) > limit) {
    *why = tooLarge;
    result = ReadResult::Unreadable;
  } else {
    // Earlier refusals leave text as it was, but a failure from here on can leave part of the file
    // in it, so use text only when the result is Read.
    text->clear();
    char buf[4096];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        *why = std::strerror(errno);
        result = ReadResult::Unreadable;
        break;
      }
      if (n == 0) break;
      text->append(buf, size_t(n));
      if (text->size() > limit) {  // grew while being read
        *why = tooLarge;
        result = ReadResult::Unreadable;
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

void Files::failWritesAfterForTesting(long long bytes) { writeBudget = bytes; }

bool Files::writeWhole(const std::string& path, const std::string& data) {
  // O_TRUNC drops the old content at once, so a later failure loses both the old file and the new
  // one; writeAtomically keeps the old one.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  if (finish(fd, data)) return true;
  ::unlink(path.c_str());
  return false;
}

bool Files::writeAtomically(const std::string& path, const std::string& data) {
  if (path.empty()) return false;
  std::string dir = parentDir(path);
  if (!makeDirs(dir)) return false;
  // The temporary file sits in the same folder because rename cannot cross file systems. mkostemp
  // replaces the X's in place, so tmp then holds the real name.
  std::string tmp = path + ".tmp.XXXXXX";
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // finish syncs the data before the rename, so that after a crash the final name does not point
  // at content that was not yet on disk.
  if (!finish(fd, data) || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  // Syncing the folder makes the rename itself durable. Its failure is not reported, since the new
  // file is already in place.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

Files::Files() = default;

void Files::setAssetRoot(std::string dir) { root_ = std::move(dir); }

void Files::addSearchPath(const std::string& sub) { paths_.push_back(sub); }

std::string Files::fullPath(const std::string& name) const {
  if (name.empty()) return {};
  // Absolute paths (pictures saved in the writable directory) are taken as they are.
  if (name[0] == '/') return isRegularFile(name) ? name : std::string();
  // Only bare names get this far, so onLookup does not hear of absolute paths or empty names.
  std::string found = lookUp(name);
  if (onLookup) onLookup(name, !found.empty());
  return found;
}

// The root comes first, then the search paths in the order they were added; the first match wins,
// so an earlier folder hides a file of the same name in a later one.
std::string Files::lookUp(const std::string& name) const {
  std::string candidate = join(root_, name);
  if (isRegularFile(candidate)) return candidate;
  for (const std::string& sub : paths_) {
    candidate = join(join(root_, sub), name);
    if (isRegularFile(candidate)) return candidate;
  }
  return {};
}

std::optional<std::string> Files::readText(const std::string& name) const {
  std::string path = fullPath(name);
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file inserts nothing and sets the fail bit on text, not on in, so it yields an empty
  // string and not nullopt.
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

const std::string& Files::writableDir() {
  // Worked out on first use and then kept; setting an empty directory brings the default back. The
  // folder is created again on every call if it has gone, and a failure to do so shows only when
  // something is written there.
  if (writable_.empty()) writable_ = defaultWritableDir();
  makeDirs(writable_);
  return writable_;
}

void Files::setWritableDir(std::string dir) { writable_ = withoutTrailingSlashes(std::move(dir)); }

bool Files::exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool Files::makeDirs(const std::string& dir) {
  if (dir.empty()) return false;
  if (isDirectory(dir)) return true;
  // Create each missing ancestor in turn; another process creating one at the same moment is
  // fine (EEXIST), anything else is a failure.
  for (size_t pos = dir.find('/', 1);; pos = dir.find('/', pos + 1)) {
    // "/a/b/c" tries "/a", "/a/b" and then the whole path, because substr with npos takes
    // everything. The search starts at 1 to skip the leading slash, and parts ending in a slash,
    // as in "a//b", are passed over.
    std::string part = dir.substr(0, pos);
    if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
      return false;
    if (pos == std::string::npos) break;
  }
  // EEXIST also comes back when a plain file has the name, so this check decides.
  return isDirectory(dir);
}

}  // namespace eng

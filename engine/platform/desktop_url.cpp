// Opening web pages on a Linux desktop through xdg-open.
#include "engine/platform/desktop_url.h"

#include <spawn.h>
#include <sys/wait.h>

#include <strings.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace eng {

namespace {

constexpr size_t kMaxUrlLength = 4096;

bool startsWithNoCase(const std::string& s, const char* prefix, size_t n) {
  return s.size() >= n && ::strncasecmp(s.c_str(), prefix, n) == 0;
}

}  // namespace

bool isOpenableUrl(const std::string& url) {
  if (url.empty() || url.size() > kMaxUrlLength) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c >= 0x7f) return false;
  size_t rest;
  if (startsWithNoCase(url, "http://", 7)) {
    rest = 7;
  } else if (startsWithNoCase(url, "https://", 8)) {
    rest = 8;
  } else {
    return false;
  }
  // A host must follow: "http://", "http:///x" or "http://?q" name no page.
  return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

bool DesktopUrlOpener::open(const std::string& url) {
  if (!isOpenableUrl(url)) return false;
  std::string program = "xdg-open";
  std::string arg = url;
  // The argument vector needs writable, null-terminated strings, hence the local copies; they only
  // have to last until the spawn call returns.
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // Counted before the thread exists; otherwise a child that exits at once could be subtracted
  // first and wrap the unsigned counter.
  ++*pending_;
  std::thread([pid, pending = pending_] {
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again. The child's exit status is not looked
    // at: open() reports only that the program was started.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    --*pending;
  }).detach();
  return true;
}

}  // namespace eng

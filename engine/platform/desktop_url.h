// Opening web pages on a Linux desktop.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "engine/platform/url.h"

namespace eng {

// Whether an address may be handed to the desktop: http:// or https:// (scheme in any case)
// followed by a host, at most 4096 bytes, printable ASCII only (no spaces or control
// characters).
bool isOpenableUrl(const std::string& url);

// Hands addresses to `xdg-open`, started directly with an argument vector (never through a
// shell) and not waited for; finished children are reaped on later calls and on destruction.
class DesktopUrlOpener : public UrlOpener {
 public:
  ~DesktopUrlOpener() override;
  // False for addresses isOpenableUrl() rejects, and when xdg-open cannot be started.
  bool open(const std::string& url) override;
  // Children started and not yet reaped.
  size_t pendingChildren() const { return children_.size(); }
  // Collects children that have exited, without waiting.
  void reap();

 private:
  std::vector<pid_t> children_;
};

}  // namespace eng

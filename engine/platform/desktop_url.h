// Opening web pages on a Linux desktop.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <memory>
#include <string>

#include "engine/platform/url.h"

namespace eng {

// Whether an address may be handed to the desktop: http:// or https:// (scheme in any case)
// followed by a host, at most 4096 bytes, printable ASCII only (no spaces or control
// characters).
bool isOpenableUrl(const std::string& url);

// Hands addresses to `xdg-open`, started directly with an argument vector (never through a
// shell). The game does not wait for it: a small waiting thread per child collects it as soon as
// it exits, so no finished child lingers as a zombie.
class DesktopUrlOpener : public UrlOpener {
 public:
  // False for addresses isOpenableUrl() rejects, and when xdg-open cannot be started.
  bool open(const std::string& url) override;
  // Children started and not yet collected.
  size_t pendingChildren() const { return *pending_; }

 private:
  // Shared with the waiting threads, which may outlive the opener.
  std::shared_ptr<std::atomic<size_t>> pending_ = std::make_shared<std::atomic<size_t>>(0);
};

}  // namespace eng

// Opening web pages.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

// Opens an address in the system's browser.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Returns whether the address was handed on.
  virtual bool open(const std::string& url) = 0;
};

// Remembers the addresses instead of opening them (tests, headless runs).
class RecordingUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url) override {
    opened.push_back(url);
    if (onOpen) onOpen(url);
    return true;
  }
  std::vector<std::string> opened;
  std::function<void(const std::string&)> onOpen;
};

}  // namespace eng

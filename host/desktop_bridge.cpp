/*
 * Carries out the game's host calls on a desktop through the director's services, the file system
 * and the toast. A photo is read from the game's writable folder, written under a temporary name
 * in the gallery and then linked to a dated name. saveImageToGallery leaves its outcome in
 * lastOk_, which exitGame turns into a message, so the save has to come first; before any save the
 * message is the failure one.
 */
#include "host/desktop_bridge.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/platform/url.h"
#include "host/toast.h"
#include "host/trace.h"

#ifndef BISCUIT_MORE_GAMES_URL
#define BISCUIT_MORE_GAMES_URL "https://example.com/biscuit/more-games"
#endif

namespace host {

namespace {

// $HOME-relative folder named by a line such as XDG_PICTURES_DIR="$HOME/Pictures" in the user's
// user-dirs.dirs, or empty.
std::string picturesFromUserDirs(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string file =
      (config && *config ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
  std::ifstream in(file);
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    // The prefix test comes first, so back() is not called on an empty line.
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // With home /home/u, "$HOME/Pictures" becomes /home/u/Pictures. A value that is still relative
    // is skipped and the search goes on.
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return {};
}

// "Biscuit-20261222-221500.png"; a second photo in the same second gets "-2" and so on.
std::string stampedName(int attempt) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = std::string("Biscuit-") + stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + ".png";
}

}  // namespace

std::string DesktopBridge::defaultGalleryDir() {
  // Used exactly as given, without the Biscuit folder added to the other choices.
  if (const char* g = std::getenv("BISCUIT_GALLERY"); g && *g) return g;
  const char* h = std::getenv("HOME");
  std::string home = h && *h ? h : ".";
  std::string pictures;
  if (const char* x = std::getenv("XDG_PICTURES_DIR"); x && *x == '/') pictures = x;
  if (pictures.empty()) pictures = picturesFromUserDirs(home);
  if (pictures.empty()) pictures = home + "/Pictures";
  return pictures + "/Biscuit";
}

void DesktopBridge::openMoreGame() { eng::Director::get().url().open(BISCUIT_MORE_GAMES_URL); }

void DesktopBridge::saveImageToGallery(const std::string& file) {
  auto& files = eng::Director::get().files();
  std::string from = files.writablePath(file);
  std::string to;
  // Cleared up front, so a failure at any step cannot leave an earlier photo's success showing.
  lastOk_ = false;
  lastCopy_.clear();
  if (eng::Files::makeDirs(gallery_)) {
    std::ifstream in(from, std::ios::binary);
    std::ostringstream photo;
    photo << in.rdbuf();
    // Kept in the gallery itself because a hard link cannot cross file systems; the process id
    // keeps two running games apart.
    std::string tmp = gallery_ + "/.biscuit-photo-" + std::to_string(::getpid()) + ".part";
    // The copy is written whole (every write and the sync checked) before it gets its name.
    if (in && !in.bad() && !photo.str().empty() && eng::Files::writeWhole(tmp, photo.str())) {
      // link() refuses an existing name, so an earlier photo is never overwritten.
      for (int attempt = 1; !lastOk_ && attempt < 1000; ++attempt) {
        to = gallery_ + "/" + stampedName(attempt);
        lastOk_ = ::link(tmp.c_str(), to.c_str()) == 0;
        // Only a taken name is worth another attempt; other errors would recur with the next
        // suffix.
        if (!lastOk_ && errno != EEXIST) break;
      }
      // Drops just the temporary name: after a successful link the photo lives on under its dated
      // one.
      std::remove(tmp.c_str());
    }
  }
  if (lastOk_) lastCopy_ = to;
  // When no dated name was tried, the trace names the gallery folder instead.
  Trace::fileWritten(to.empty() ? gallery_ : to, lastOk_);
}

void DesktopBridge::exitGame() {
  showToast(lastOk_ ? "Photo saved!" : "The photo could not be saved");
}

// DesktopHost compares its live fingers with this limit at each new press.
void DesktopBridge::setMultyTouchOn() { eng::Director::get().events().setMaxTouches(10); }

void DesktopBridge::setMultyTouchOff() { eng::Director::get().events().setMaxTouches(1); }

}  // namespace host

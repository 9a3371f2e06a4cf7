// What the browser does for the game where a desktop uses the operating system: addresses open
// in a new tab, the photo and the saved pictures are offered as a download.
#pragma once

#include <string>

#include "engine/core/director.h"
#include "engine/platform/url.h"
#include "host/desktop_bridge.h"

namespace host {

// Opens plain http(s) addresses in a new tab (without a handle back to this page); anything else
// is refused. The game asks only after its parental gate. Each address goes to the trace.
class WebUrlOpener : public eng::UrlOpener {
 public:
  bool open(const std::string& url) override;
};

// The desktop bridge, except that a saved photo is handed to the browser as a download.
class WebBridge : public DesktopBridge {
 public:
  WebBridge() : DesktopBridge("/downloads") {}
  void saveImageToGallery(const std::string& file) override;
  void exitGame() override;

 private:
  bool offered_ = false;
};

// Offers the play corner's painting and the craft corner's picture as a download each time the
// game has saved one (the photo goes through the bridge). Listens while it lives.
class PictureDownloads : public eng::DirectorObserver {
 public:
  PictureDownloads();
  ~PictureDownloads() override;
  PictureDownloads(const PictureDownloads&) = delete;
  PictureDownloads& operator=(const PictureDownloads&) = delete;
  void gameEvent(const std::string& name, const std::string& detail) override;
};

// Tells the page the game runs (the canvas then takes the whole page) and when it has ended.
void pageGameStarted();
void pageGameEnded(int code);

}  // namespace host

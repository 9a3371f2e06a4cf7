/*
 * Connects the game to the browser page: web addresses open in a new tab and saved pictures become
 * downloads. Pictures arrive in two ways, through WebBridge::saveImageToGallery() or as a "file"
 * event seen by PictureDownloads, and both end in offerDownload(), which calls the JavaScript and
 * traces the result. WebBridge keeps that result in offered_ for the message exitGame() shows, so
 * the save has to come first.
 */
#include "host/web/web_platform.h"

#include <emscripten.h>

#include "activities/play/play_tables.h"
#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "host/toast.h"
#include "host/trace.h"

namespace host {

namespace {

// clang-format off
// With noopener the browser gives no handle back, so there is nothing to check.
EM_JS(int, biscuitOpenTab, (const char* url), {
  window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
  return 1;
});

EM_JS(int, biscuitOfferDownload, (const char* path, const char* name), {
  try {
    var data = FS.readFile(UTF8ToString(path));
    var blob = new Blob([data], {type: 'image/png'});
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = UTF8ToString(name);
    document.body.appendChild(a);
    a.click();
    // The browser fetches the blob after click() has returned, so its URL is kept for another
    // second.
    setTimeout(function() { URL.revokeObjectURL(a.href); a.remove(); }, 1000);
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, biscuitGameStarted, (), {
  window.dispatchEvent(new Event('resize'));
  if (Module.onGameStarted) Module.onGameStarted();
});

EM_JS(void, biscuitGameEnded, (int code), {
  if (Module.onGameEnded) Module.onGameEnded(code);
});
// clang-format on

bool plainWebAddress(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
  // Read as unsigned, so bytes of non-ASCII characters are above 0x7f and refused; such characters
  // must come percent-encoded.
  for (unsigned char c : url)
    if (c <= ' ' || c >= 0x7f || c == '"' || c == '\\' || c == '<' || c == '>') return false;
  return true;
}

// The saved pictures offered as a download, and the names they are offered under.
struct Download {
  const char* file;
  const char* offeredAs;
};
constexpr Download kDownloads[] = {
    {play::kPaintingFile, "Biscuit painting.png"},
    {play::kCraftFile, "Biscuit craft.png"},
};

// Hands the game's file to the browser as a download; the trace says what was offered.
bool offerDownload(const std::string& file, const char* offeredAs) {
  std::string from = eng::Director::get().files().writablePath(file);
  // The browser is asked only when the file exists; 1 means the download was offered, not that the
  // user kept it.
  bool ok = eng::Files::exists(from) && biscuitOfferDownload(from.c_str(), offeredAs) == 1;
  Trace::fileWritten(ok ? std::string("download:") + offeredAs : from, ok);
  return ok;
}

}  // namespace

bool WebUrlOpener::open(const std::string& url) {
  // A refused address opens nothing but is still traced, with ok false.
  bool ok = plainWebAddress(url) && biscuitOpenTab(url.c_str()) == 1;
  Trace::urlOpened(url, ok);
  return ok;
}

void WebBridge::saveImageToGallery(const std::string& file) {
  offered_ = offerDownload(file, "Biscuit.png");
}

PictureDownloads::PictureDownloads() { eng::Director::get().addObserver(this); }

PictureDownloads::~PictureDownloads() {
  // Asks for an existing director, so nothing is removed when there is none.
  if (auto* d = eng::Director::existing()) d->removeObserver(this);
}

void PictureDownloads::gameEvent(const std::string& name, const std::string& detail) {
  if (name != "file") return;
  // Only the exact detail "NAME ok" matches, so a failed save offers nothing.
  for (const Download& d : kDownloads)
    if (detail == std::string(d.file) + " ok") offerDownload(d.file, d.offeredAs);
}

void pageGameStarted() { biscuitGameStarted(); }

void pageGameEnded(int code) { biscuitGameEnded(code); }

void WebBridge::exitGame() {
  showToast(offered_ ? "Photo saved!" : "The photo could not be saved");
}

}  // namespace host

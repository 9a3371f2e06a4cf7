// The web host: the desktop host's core in a browser page. The page (index.html) turns its
// address options into arguments, mounts the browser's storage on /data and keeps it synced;
// here the game gets the browser's address opener and picture downloads, then runs the desktop's
// main loop, whose waits give the browser its turn.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/host_bridge.h"
#include "engine/core/director.h"
#include "engine/platform/application.h"
#include "host/desktop_host.h"
#include "host/options.h"
#include "host/web/web_platform.h"

int main(int argc, char** argv) {
  // --fast in a page: self-play steps its frames without waiting for real time.
  std::vector<const char*> args;
  bool fast = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--fast")
      fast = true;
    else
      args.push_back(argv[i]);
  }
  host::Options options;
  std::string error;
  if (!host::parseOptions(int(args.size()), args.data(), options, error)) {
    std::cerr << "biscuit: " << error << '\n';
    return 2;
  }
  // The settings live in the browser's storage, mounted by the page.
  if (options.dataDir.empty()) options.dataDir = "/data";
  if (options.assets.empty()) options.assets = "/pack";
  options.fast = fast && options.autoplay;
  host::DesktopHost web(options);
  if (!web.init(error)) {
    std::cerr << "biscuit: " << error << '\n';
    return web.initFailureCode();
  }
  eng::Director::get().setUrlOpener(std::make_unique<host::WebUrlOpener>());
  AdCall_Jni::setBridge(std::make_unique<host::WebBridge>());
  host::PictureDownloads downloads;
  if (!web.launch(createGameApplication(), error)) {
    std::cerr << "biscuit: " << error << '\n';
    return 1;
  }
  host::pageGameStarted();
  int code = web.run();
  std::cout << "biscuit: exit " << code << std::endl;
  host::pageGameEnded(code);
  return code;
}

// The biscuit executable: reads the command line and runs the desktop host.
#include <iostream>

#include "engine/platform/application.h"
#include "host/desktop_host.h"
#include "host/options.h"

// Exit codes: 2 for a bad command line, 0 after --help, initFailureCode() when init fails, 1 when
// launch fails, otherwise whatever run() returns.
int main(int argc, char** argv) {
  host::Options options;
  std::string error;
  if (!host::parseOptions(argc - 1, argv + 1, options, error)) {
    std::cerr << "biscuit: " << error << '\n';
    return 2;
  }
  if (options.help) {
    std::cout << host::helpText();
    return 0;
  }
  host::DesktopHost desktop(options);
  if (!desktop.init(error)) {
    std::cerr << "biscuit: " << error << '\n';
    return desktop.initFailureCode();
  }
  // With --sample a null application goes in; otherwise the game's application is created here,
  // only after init has succeeded.
  if (!desktop.launch(options.sample ? nullptr : createGameApplication(), error)) {
    std::cerr << "biscuit: " << error << '\n';
    return 1;
  }
  return desktop.run();
}

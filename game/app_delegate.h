// The game's start-up and its background/foreground handling.
#pragma once

#include "engine/platform/application.h"

// Starts the game: fit factors, stored switches, menu music, search paths, the splash.
class AppDelegate : public eng::Application {
 public:
  // Stops the music and every sound effect: nothing the game started keeps sounding.
  ~AppDelegate() override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};

// Self-play: the game plays itself from the splash through every activity back to level select,
// with the same touches a child's finger makes.
#pragma once

#include <string>
#include <vector>

#include "app/play_script.h"

// What a self-play run saw.
struct AutoplayReport {
  std::vector<std::string> scenes;  // each scene entered, in order
  int completes = 0;                // levels reported complete
  bool ok = false;
  std::string stuckScene;  // where it got stuck, when it did
  std::string lastStep;
};

// The play script for an activity scene class, or null when the scene completes by itself.
PlayScript playScriptFor(const std::string& sceneName);

// Plays from wherever the game is (usually the splash) to the main menu, level select, each of
// the eight levels in turn and back to level select.
bool autoplayWholeGame(PlayContext& ctx, AutoplayReport& report);

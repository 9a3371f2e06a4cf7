// The level table: which activity scene each level index builds, how it is entered, and the
// play script that completes it the way a child would.
#pragma once

#include <span>
#include <string_view>

#include "app/play_script.h"
#include "app/routes.h"
#include "engine/core/director.h"

namespace game {

// One row of the level table.
struct Level {
  const char* sceneName;  // the activity layer's name, which its scene reports
  eng::Scene* (*create)();
  // Completes the activity through touches; null when the scene completes by itself.
  bool (*play)(PlayContext&);
  eng::TransitionKind transition;
  float duration;
};

// The rows for level indices 0 to kLevelCount - 1.
std::span<const Level> levels();
// The row whose scene is named sceneName, or null.
const Level* levelNamed(std::string_view sceneName);
// Points the screens' and HUD's routes at the front screens and the level table. Start-up does
// this first; so do tests that build scenes without starting the game.
void installRoutes();

}  // namespace game

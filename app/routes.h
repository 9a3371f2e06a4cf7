// Where the screens lead: the main menu, level select and the activity of a level index. The
// game layer installs the routes at start-up; the screens and the HUD only follow them, so
// nothing below the game layer knows which scene a level is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/director.h"

class PlayContext;

// Level indices run from 0 to kLevelCount - 1.
constexpr int kLevelCount = 8;

struct Routes {
  eng::Scene* (*mainMenu)() = nullptr;
  eng::Scene* (*levelSelect)() = nullptr;
  // Replaces the running scene with the activity of a level index (0..kLevelCount - 1), through
  // that level's own transition.
  void (*level)(int index) = nullptr;
  // The craft corner the play activity pushes over itself, and the play script that makes a
  // craft in it through touches and comes back.
  eng::Scene* (*craftCorner)() = nullptr;
  bool (*playCraftCorner)(PlayContext&) = nullptr;
  // The pictures a scene uses, by its class name (for decoding them before it is built), and
  // the class name of a level index's scene.
  std::vector<std::string> (*pictures)(std::string_view sceneName) = nullptr;
  const char* (*levelScene)(int index) = nullptr;
};

void setRoutes(const Routes& routes);
const Routes& routes();

// Replaces the running scene with the activity of index; an index outside 0..7 builds nothing.
void enterLevel(int index);
// Replaces the running scene with level select through the given transition; scenes pushed
// under the running one (the play scene under the craft corner) are closed too.
void enterLevelSelect(eng::TransitionKind kind, float duration);
// Replaces the running scene and any pushed under it with the main menu.
void enterMainMenu(eng::TransitionKind kind, float duration);
// Pushes the craft corner over the running scene.
void enterCraftCorner(eng::TransitionKind kind, float duration);

// The pictures of a scene (by class name) through the routes; empty without them.
std::vector<std::string> scenePictures(std::string_view sceneName);
// Starts decoding the pictures of the scene that comes next, as soon as it is known (a play
// button pressed, a done button shown), so that it is ready when it is built.
void prefetchLevel(int index);
void prefetchLevelSelect();
void prefetchMainMenu();
void prefetchCraftCorner();

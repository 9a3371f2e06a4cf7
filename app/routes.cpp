/*
 * Keeps one set of function pointers and follows them for each navigation request. A request whose
 * route is not set does nothing, so setRoutes() has to come first. A level's route makes the whole
 * change itself; for the other scenes the director gets the factory together with the scene's
 * picture list, and the prefetch calls hand the same lists to the texture store ahead of time.
 */
#include "app/routes.h"

using namespace eng;

namespace {
Routes& current() {
  static Routes r;
  return r;
}
}  // namespace

void setRoutes(const Routes& routes) { current() = routes; }
const Routes& routes() { return current(); }

void enterLevel(int index) {
  if (index < 0 || index >= kLevelCount || !current().level) return;
  current().level(index);
}

void enterLevelSelect(TransitionKind kind, float duration) {
  if (current().levelSelect)
    Director::get().enterScene(Director::Entry::ReplaceAll, current().levelSelect,
                               scenePictures("LevelScreen"), kind, duration);
}

void enterMainMenu(TransitionKind kind, float duration) {
  if (current().mainMenu)
    Director::get().enterScene(Director::Entry::ReplaceAll, current().mainMenu,
                               scenePictures("MainScreen"), kind, duration);
}

void enterCraftCorner(TransitionKind kind, float duration) {
  if (current().craftCorner)
    Director::get().enterScene(Director::Entry::Push, current().craftCorner,
                               scenePictures("CraftMackingView"), kind, duration);
}

std::vector<std::string> scenePictures(std::string_view sceneName) {
  return current().pictures ? current().pictures(sceneName) : std::vector<std::string>{};
}

void prefetchLevel(int index) {
  // Depends on levelScene rather than level: the class name is what finds the pictures, and no
  // scene is built here.
  if (index < 0 || index >= kLevelCount || !current().levelScene) return;
  Director::get().textures().prefetch(scenePictures(current().levelScene(index)));
}

void prefetchLevelSelect() { Director::get().textures().prefetch(scenePictures("LevelScreen")); }

void prefetchMainMenu() { Director::get().textures().prefetch(scenePictures("MainScreen")); }

void prefetchCraftCorner() {
  Director::get().textures().prefetch(scenePictures("CraftMackingView"));
}

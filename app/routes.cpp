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
    Director::get().replaceAllScenes(current().levelSelect(), kind, duration);
}

void enterMainMenu(TransitionKind kind, float duration) {
  if (current().mainMenu) Director::get().replaceAllScenes(current().mainMenu(), kind, duration);
}

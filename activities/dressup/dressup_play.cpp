#include "activities/dressup/dressup_play.h"

#include <string>

#include "activities/dressup/dressup_tables.h"
#include "app/globals.h"

using namespace eng;

namespace {

// Drags a scroll view's content up or down by about 250 points and lets it come to rest.
void scrollStrip(PlayContext& p, Vec2 at, bool showLower) {
  Vec2 from = at, to = at + Vec2{0, showLower ? 250.0f : -250.0f};
  p.dragTo(from, to, 0.3);
  p.up(to);
  p.wait(0.6);
}

std::string iconFile(int k) { return "DressupIcon" + std::to_string(k) + ".png"; }
std::string selectedIconFile(int k) { return "DressupIcon" + std::to_string(k) + "_1.png"; }
std::string thumbFile(int c, int j) {
  return "Dressup_ItemThumb" + std::to_string(c) + "_" + std::to_string(j) + ".png";
}

// Opens category k: scrolls the strip until its icon can be touched, then taps it.
bool openCategory(PlayContext& p, int k) {
  p.note("dress-up: open category " + std::to_string(k));
  using namespace dressup;
  const Vec2 stripMiddle{kStripPosition.x + kIconX, kStripPosition.y + kStripSize.height / 2};
  for (int attempt = 0; attempt < 6; ++attempt) {
    auto at = p.waitSettled(iconFile(k), 5);
    if (!at) return false;
    if (p.reachable(iconFile(k))) {
      p.tap(*at);
      return p.waitFor([&] { return !p.shown(selectedIconFile(k)).empty(); }, 1);
    }
    scrollStrip(p, stripMiddle, at->y < stripMiddle.y);
  }
  return false;
}

// Chooses an item of the open category: the first thumbnail the list shows once it has come to
// rest at its top; returns its number.
int chooseItem(PlayContext& p, int c) {
  p.note("dress-up: choose an item of category " + std::to_string(c));
  if (!p.waitSettled(thumbFile(c, 1), 4)) return 0;
  for (int j = 1; j <= dressup::kItemCount; ++j) {
    if (!p.reachable(thumbFile(c, j))) continue;
    auto at = p.whereIs(thumbFile(c, j));
    if (!at) continue;
    p.tap(*at);
    // The item flies for 0.3 s with touches off; it has landed once they are back.
    if (!p.waitForDelivery(2)) return 0;
    p.wait(0.1);
    return j;
  }
  return 0;
}

}  // namespace

bool playDressup(PlayContext& p) {
  p.note("dress-up: waiting for the scene");
  if (!p.waitForScene("DressupView")) return false;

  for (int c = 1; c <= dressup::kCategoryCount; ++c) {
    if (!openCategory(p, c)) return false;
    if (chooseItem(p, c) == 0) return false;
  }

  p.note("dress-up: take a photo");
  // The camera slides in from the left edge once every category is dressed.
  auto camera = p.waitSettled("camera.png", 3);
  if (!camera || camera->x < -mrXMaxGap) return false;
  p.tap(*camera);
  p.wait(1.0);  // the photo is handed to the host 0.6 s after the tap

  // Leaves the scene complete, its done button on its way in; the caller goes on from there.
  return true;
}

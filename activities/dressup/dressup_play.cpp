#include "activities/dressup/dressup_play.h"

#include <optional>
#include <string>

#include "activities/dressup/dressup_tables.h"
#include "app/globals.h"
#include "engine/ui/scroll_view.h"

using namespace eng;

namespace {

// The first node showing the picture that a finger can reach: shown, and not scrolled out of
// the window of a scroll view it sits in.
Node* reachable(const PlayContext& p, const std::string& picture) {
  for (Node* n : p.shown(picture)) {
    Size s = n->contentSize();
    if (visibleThroughScrollViews(n, n->toWorld({s.width / 2, s.height / 2}))) return n;
  }
  return nullptr;
}

// Where the picture's node shows on screen (two corners, layer coordinates).
struct Footprint {
  Vec2 low, high;
};
std::optional<Footprint> footprint(const PlayContext& p, const std::string& picture) {
  auto v = p.shown(picture);
  if (v.empty()) return std::nullopt;
  Node* n = v.front();
  Size s = n->contentSize();
  return Footprint{PlayContext::worldToLayer(n->toWorld({0, 0})),
                   PlayContext::worldToLayer(n->toWorld({s.width, s.height}))};
}

// Waits until the picture is shown and has neither moved nor (unless it pulses) changed size for
// a few frames; returns its centre in layer coordinates.
std::optional<Vec2> waitSettled(PlayContext& p, const std::string& picture, double timeout,
                                bool pulses = false) {
  std::optional<Footprint> last;
  int still = 0;
  bool ok = p.waitFor(
      [&] {
        auto now = footprint(p, picture);
        auto centre = [](const Footprint& f) { return (f.low + f.high) * 0.5f; };
        if (now && last && centre(*now).distance(centre(*last)) < 0.01f &&
            (pulses ||
             (now->low.distance(last->low) < 0.01f && now->high.distance(last->high) < 0.01f)))
          ++still;
        else
          still = 0;
        last = now;
        return still >= 6;
      },
      timeout);
  if (!ok || !last) return std::nullopt;
  return (last->low + last->high) * 0.5f;
}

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
    auto at = waitSettled(p, iconFile(k), 5);
    if (!at) return false;
    if (reachable(p, iconFile(k))) {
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
  if (!waitSettled(p, thumbFile(c, 1), 4)) return 0;
  for (int j = 1; j <= dressup::kItemCount; ++j) {
    if (!reachable(p, thumbFile(c, j))) continue;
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
  auto camera = waitSettled(p, "camera.png", 3);
  if (!camera || camera->x < -mrXMaxGap) return false;
  p.tap(*camera);
  p.wait(1.0);  // the photo is handed to the host 0.6 s after the tap

  // Leaves the scene complete, its done button on its way in; the caller goes on from there.
  return true;
}

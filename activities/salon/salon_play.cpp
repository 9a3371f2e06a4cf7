#include "activities/salon/salon_play.h"

#include <cmath>
#include <string>

using namespace eng;

namespace {

// Where the tool strip shows on screen (layer coordinates): its buttons stand at x 1033.
constexpr Vec2 kStripMiddle{1033, 252};
constexpr float kStripBottom = 56, kStripTop = 448;
// The trimmer cuts with its blade, up and to the right of the finger.
constexpr Vec2 kBladeOffset{30, 30};
// The wheel is turned on its left side, clear of the item panel beside it.
constexpr float kWheelGrip = 80;

std::string iconFile(int k) { return "SV_MainIcon" + std::to_string(k) + ".png"; }
std::string chosenIconFile(int k) { return "SV_MainIcon" + std::to_string(k) + "_1.png"; }
std::string thumbFile(int list, int j) {
  return "SV_ItemThumb" + std::to_string(list) + "_" + std::to_string(j) + ".png";
}
std::string tuftFile(int t) { return "SV_TrimmerHair" + std::to_string(t) + ".png"; }

// Drags the tool strip by about 250 points and lets it come to rest.
void scrollStrip(PlayContext& p, bool showLower) {
  Vec2 from = kStripMiddle, to = kStripMiddle + Vec2{0, showLower ? 250.0f : -250.0f};
  p.dragTo(from, to, 0.3);
  p.up(to);
  p.wait(0.6);
}

// Taps tool k's button once it can be reached, scrolling the strip to it, until `opened` shows
// that the tool took the tap (a button still on its way in ignores taps).
template <class Opened>
bool openTool(PlayContext& p, int k, Opened opened) {
  p.note("salon: tool " + std::to_string(k));
  for (int attempt = 0; attempt < 12; ++attempt) {
    auto at = p.waitSettled(iconFile(k), 8);
    if (!at) return false;
    if (!p.reachable(iconFile(k)) || at->y < kStripBottom + 40 || at->y > kStripTop - 40) {
      scrollStrip(p, at->y < kStripMiddle.y);
      continue;
    }
    p.tap(*at);
    if (p.waitFor(opened, 1)) return true;
    p.wait(0.3);
  }
  return false;
}

// Chooses the first item of the list that can be reached once the list has come to rest.
bool chooseItem(PlayContext& p, int list) {
  p.note("salon: choose from list " + std::to_string(list));
  if (!p.waitSettled(thumbFile(list, 1), 4)) return false;
  for (int j = 1; j <= 10; ++j) {
    if (!p.reachable(thumbFile(list, j))) continue;
    auto at = p.whereIs(thumbFile(list, j));
    if (!at) continue;
    p.tap(*at);
    // The item flies for 0.3 s with touches off; it has landed once they are back.
    if (!p.waitForDelivery(2)) return false;
    p.wait(0.1);
    return true;
  }
  return false;
}

// Holds the trimmer and clips each tuft in turn (the arrow shows the next one) until all are
// gone; the trimmer then leaves by itself.
bool trimTufts(PlayContext& p) {
  p.note("salon: trim");
  auto trimmer = p.waitSettled("SV_Trimmer1.png", 4, true);
  if (!trimmer) return false;
  Vec2 finger = *trimmer;
  p.down(finger);
  p.frame();
  for (int t = 1; t <= 5; ++t) {
    auto tuft = p.whereIs(tuftFile(t));
    if (!tuft) continue;
    p.note("salon: trim tuft " + std::to_string(t));
    Vec2 spot = *tuft - kBladeOffset;
    p.moveTo(finger, spot, 0.3);
    finger = spot;
    for (int i = 0; i < 60 * 8 && p.whereIs(tuftFile(t)); ++i) {
      double a = i * 0.7;
      finger = spot + Vec2{8 * float(std::cos(a)), 6 * float(std::sin(a))};
      p.move(finger);
      p.frame();
    }
    if (p.whereIs(tuftFile(t))) return false;
  }
  p.up(finger);
  p.frame();
  // The trimming unlocks the hairstyles and gives the trimmer's icon back.
  return p.waitFor([&] { return bool(p.whereIs(iconFile(3))); }, 2);
}

// Turns the wheel by a finger dragged a quarter of the way round its left side.
bool turnWheel(PlayContext& p) {
  p.note("salon: colour wheel");
  auto wheel = p.waitSettled("SV_ColoerWheel.png", 4);
  if (!wheel) return false;
  // A point at angle a around the wheel, measured as the wheel measures it (90 = left of it).
  auto around = [&](float degrees) {
    float a = degrees / 57.29578f;
    return *wheel - Vec2{kWheelGrip * std::sin(a), kWheelGrip * std::cos(a)};
  };
  Vec2 finger = around(90);
  p.down(finger);
  p.frame();
  for (float a = 90; a <= 140; a += 2.5f) {
    finger = around(a);
    p.move(finger);
    p.frame();
  }
  p.up(finger);
  p.frame();
  return p.waitSettled("SV_ColoerWheel.png", 2).has_value();
}

}  // namespace

bool playSalon(PlayContext& p) {
  p.note("salon: waiting for the scene");
  if (!p.waitForScene("SalonView")) return false;
  // The arrow shows the strip once the first tool is ready.
  if (!p.waitFor([&] { return bool(p.whereIs("arrow.png")); }, 6)) return false;

  for (int k = 1; k <= 2; ++k) {
    if (!openTool(p, k, [&] { return bool(p.whereIs(chosenIconFile(k))); })) return false;
    if (!chooseItem(p, k)) return false;
  }

  if (!openTool(p, 3, [&] { return !p.whereIs(iconFile(3)); })) return false;
  if (!trimTufts(p)) return false;

  if (!openTool(p, 4, [&] { return bool(p.whereIs("SV_ColoerWheel.png")); })) return false;
  if (!chooseItem(p, 3)) return false;
  if (!turnWheel(p)) return false;

  p.note("salon: close the hairstyles");
  auto done = p.waitSettled("SV_PanelDone.png", 2);
  if (!done) return false;
  p.tap(*done);
  return p.waitFor([&] { return !p.whereIs("SV_ColoerWheel.png"); }, 1);
}

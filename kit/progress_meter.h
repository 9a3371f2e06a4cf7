// The progress meter of a rub step: a bar that fills from the left and a star that travels
// along it, both stopping at the end.
#pragma once

#include "engine/core/math.h"

namespace eng {
class Node;
class ProgressTimer;
class Sprite;
}  // namespace eng

namespace kit {

struct MeterLook {
  const char* back;
  const char* bar;
  const char* star;
  eng::Vec2 backAt, barAt, starStart;
  float starEndX;
  int z = 1;
};

class ProgressMeter {
 public:
  // Builds back, bar (at 0 %) and star on layer at z, hidden, in that order.
  void build(eng::Node* layer, const MeterLook& look);
  // Shows the meter empty, the star at its start.
  void show();
  // Hides the meter and empties it.
  void hide();
  // Adds percent to the bar and moves the star right by starDx, both stopping at the end.
  void advance(float percent, float starDx);
  // The bar full and the star at the end.
  void fill();
  float percent() const;
  bool isShown() const;

  eng::Sprite* back() const { return back_; }
  eng::ProgressTimer* bar() const { return bar_; }
  eng::Sprite* star() const { return star_; }

 private:
  MeterLook look_{};
  eng::Sprite* back_ = nullptr;
  eng::ProgressTimer* bar_ = nullptr;
  eng::Sprite* star_ = nullptr;
};

}  // namespace kit

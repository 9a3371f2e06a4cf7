// The craft corner: paper that folds into a dog or cat face, faces and decorations.
#include <cmath>

#include "art.h"

namespace biscuit::assets {
namespace {

const Place kPlace = {
    "Craft_BG", {0.90, 0.85, 1.0}, {0.98, 0.88, 0.70}, 1, {"✂️", "🖍", "📎", "🎨", "🧵"}};

const Things kTools = {{"📄"}, {"😺"}, {"🎀"}, {"🔄"}};
const char* const kCraftDeco[5] = {"🎀", "🌸", "⭐", "👑", "🎩"};

// Craft corner: paper folds into a dog or cat face.
void Paper(const Ctx& c, bool cat, int j, int stage, double x, double y, double w, double h) {
  const Painter& p = c.p;
  Rgb col = Cycle(j);
  Rgb back = Darker(col, 0.12);
  double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) * 0.46;
  if (stage == 0) {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, cx, cy - r);
          cairo_line_to(k, cx + r, cy);
          cairo_line_to(k, cx, cy + r);
          cairo_line_to(k, cx - r, cy);
          cairo_close_path(k);
        },
        col);
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, cx - r, cy);
          cairo_line_to(k, cx + r, cy);
        },
        pal::kWhite, 2, 0.8);
    return;
  }
  // Stage 1: folded in half into a triangle, point down.
  double top = cy - r * 0.35;
  auto tri = [&](cairo_t* k) {
    cairo_move_to(k, cx - r, top);
    cairo_line_to(k, cx + r, top);
    cairo_line_to(k, cx, top + r * (stage >= 4 ? 0.85 : 1.0));
    if (stage >= 4) cairo_line_to(k, cx - r * 0.15, top + r * 0.85);
    cairo_close_path(k);
  };
  p.Shape(tri, col);
  for (int side : {-1, 1}) {
    int needed = side < 0 ? 2 : 3;
    if (stage < needed) continue;
    p.Shape(
        [&](cairo_t* k) {
          double ex = cx + side * r;
          if (cat) {  // ears fold up
            cairo_move_to(k, ex, top);
            cairo_line_to(k, cx + side * r * 0.45, top);
            cairo_line_to(k, cx + side * r * 0.8, top - r * 0.45);
          } else {  // ears fold down
            cairo_move_to(k, ex, top);
            cairo_line_to(k, cx + side * r * 0.55, top);
            cairo_line_to(k, cx + side * r * 0.95, top + r * 0.6);
          }
          cairo_close_path(k);
        },
        back);
  }
  if (stage >= 4)
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, cx - r * 0.15, top + r * 0.85);
          cairo_line_to(k, cx + r * 0.15, top + r * 0.85);
          cairo_line_to(k, cx, top + r * 0.65);
          cairo_close_path(k);
        },
        back);
  if (stage >= 5)
    p.Shape([&](cairo_t* k) { RoundRect(k, cx - r * 0.45, top, r * 0.9, r * 0.12, 4); }, back);
}

void CraftFace(const Ctx& c, int j, double x, double y, double w, double h) {
  const Painter& p = c.p;
  double cx = x + w / 2, cy = y + h / 2, s = std::min(w, h) / 300;
  int st = (j - 1) % 5;
  for (int side : {-1, 1}) {
    double ex = cx + side * 60 * s, ey = cy - 30 * s;
    if (st == 2) {
      p.Stroke([&](cairo_t* k) { cairo_arc(k, ex, ey + 8 * s, 20 * s, kPi * 1.1, kPi * 1.9); },
               pal::kInk, 6 * s);
    } else {
      p.Shape(
          [&](cairo_t* k) { Ellipse(k, ex, ey, (st == 3 ? 28 : 20) * s, (st == 3 ? 28 : 24) * s); },
          st == 4 ? pal::kBlue : pal::kDark, false);
      p.Flat([&](cairo_t* k) { Ellipse(k, ex - 6 * s, ey - 8 * s, 6 * s, 6 * s); }, pal::kWhite);
    }
  }
  p.Shape([&](cairo_t* k) { Ellipse(k, cx, cy + 25 * s, 22 * s, 15 * s); },
          st == 1 ? pal::kPink : pal::kDark, false);
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, cx - 30 * s, cy + 55 * s);
        cairo_curve_to(k, cx - 15 * s, cy + (st == 0 ? 80 : 70) * s, cx + 15 * s,
                       cy + (st == 0 ? 80 : 70) * s, cx + 30 * s, cy + 55 * s);
      },
      pal::kInk, 5 * s);
  if (st == 1 || st == 4) {
    p.Flat(
        [&](cairo_t* k) {
          Ellipse(k, cx - 95 * s, cy + 30 * s, 22 * s, 13 * s);
          Ellipse(k, cx + 95 * s, cy + 30 * s, 22 * s, 13 * s);
        },
        pal::kPink, 0.7);
  }
}

void Craft(const Ctx& c) {
  bool cat = c.Has("Cat");
  int a = c.N(0), j = c.N(1);
  bool thumb = c.Has("ThumbItem");
  double x = 0, y = 0, w = c.W(), h = c.H();
  if (thumb) {
    Card(c, Cycle(j));
    x = 6;
    y = 5;
    w -= 12;
    h -= 12;
  }
  if (a == 1) {
    int stage = c.n.size() >= 3 ? c.N(2) : 0;
    if (thumb) stage = cat ? 5 : 4;  // the list shows what the paper becomes
    Paper(c, cat, j, stage, x, y, w, h);
  } else if (a == 2) {
    CraftFace(c, j, x, y, w, h);
  } else {
    c.p.Emoji(kCraftDeco[(j - 1) % 5], x + w / 2, y + h / 2, std::min(w, h) * (thumb ? 0.8 : 0.5));
  }
}

void CraftMisc(const Ctx& c) {
  if (c.Has("Selection_Thumb")) {
    bool chosen = c.n.size() >= 2;
    Plate(c, c.N(0) == 1 ? pal::kOrange : pal::kPink, chosen);
    c.p.Emoji(c.N(0) == 1 ? "🐶" : "🐱", c.W() / 2, c.H() / 2, c.W() * 0.6);
    return;
  }
  Popup(c);
}

}  // namespace

ArtTable CraftArt() {
  return {
      {"Craft_BG", [](const Ctx& c) { Background(c, kPlace); }},
      {"Craft_MainIcon[0-9]+(_1)?", [](const Ctx& c) { ToolIcon(c, kTools); }},
      {"Craft_(ThumbItem|UseItem)_.*", Craft},
      {"Craft_.*", CraftMisc},
  };
}

}  // namespace biscuit::assets

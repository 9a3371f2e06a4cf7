// The craft corner: paper that folds into a dog or cat face, faces and decorations.
#include <algorithm>
#include <cmath>

#include "activities/craft/craft_tables.h"
#include "art.h"

namespace biscuit::assets {
namespace {

const Place kPlace = {
    "Craft_BG", {0.90, 0.85, 1.0}, {0.98, 0.88, 0.70}, 1, {"✂️", "🖍", "📎", "🎨", "🧵"}};

// A bow: two loops and a knot.
void Bow(const Painter& p, double x, double y, double w, double h, Rgb col) {
  const double cx = x + w / 2, cy = y + h / 2;
  for (int side : {-1, 1})
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, cx, cy);
          cairo_curve_to(k, cx + side * w * 0.25, cy - h * 0.55, cx + side * w * 0.55,
                         cy - h * 0.35, cx + side * w * 0.48, cy);
          cairo_curve_to(k, cx + side * w * 0.55, cy + h * 0.35, cx + side * w * 0.25,
                         cy + h * 0.55, cx, cy);
          cairo_close_path(k);
        },
        col);
  p.Shape([&](cairo_t* k) { Ellipse(k, cx, cy, w * 0.1, h * 0.16); }, Darker(col, 0.15));
}

void PaperStack(const Painter& p, double x, double y, double w, double h) {
  p.Shape(
      [&](cairo_t* k) { RoundRect(k, x + w * 0.28, y + h * 0.1, w * 0.62, h * 0.62, w * 0.06); },
      pal::kSky);
  p.Shape(
      [&](cairo_t* k) { RoundRect(k, x + w * 0.1, y + h * 0.28, w * 0.62, h * 0.62, w * 0.06); },
      pal::kPink);
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.14, y + h * 0.86);
        cairo_line_to(k, x + w * 0.68, y + h * 0.32);
      },
      pal::kWhite, std::max(2.0, w * 0.03), 0.9);
}

void FaceIcon(const Painter& p, double x, double y, double w, double h) {
  const double cx = x + w / 2, cy = y + h * 0.54, r = std::min(w, h) * 0.4;
  p.Shape([&](cairo_t* k) { Ellipse(k, cx, cy, r, r * 0.92); }, pal::kYellow);
  for (int side : {-1, 1})
    p.Flat([&](cairo_t* k) { Ellipse(k, cx + side * r * 0.38, cy - r * 0.15, r * 0.11, r * 0.14); },
           pal::kDark);
  p.Stroke([&](cairo_t* k) { cairo_arc(k, cx, cy + r * 0.05, r * 0.45, kPi * 0.2, kPi * 0.8); },
           pal::kInk, std::max(2.0, r * 0.1));
}

void BowIcon(const Painter& p, double x, double y, double w, double h) {
  Bow(p, x + w * 0.06, y + h * 0.2, w * 0.88, h * 0.6, pal::kRed);
}

// Starting again: a round arrow.
void RestartIcon(const Painter& p, double x, double y, double w, double h) {
  const double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) * 0.32;
  const double t = std::max(3.0, r * 0.3);
  p.Stroke([&](cairo_t* k) { cairo_arc(k, cx, cy, r, kPi * 0.35, kPi * 1.95); }, pal::kInk, t + 4);
  p.Stroke([&](cairo_t* k) { cairo_arc(k, cx, cy, r, kPi * 0.35, kPi * 1.95); }, pal::kGreen, t);
  const double ax = cx + r * std::cos(kPi * 1.95), ay = cy + r * std::sin(kPi * 1.95);
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, ax - t * 1.2, ay - t * 0.9);
        cairo_line_to(k, ax + t * 1.4, ay - t * 0.5);
        cairo_line_to(k, ax + t * 0.2, ay + t * 1.6);
        cairo_close_path(k);
      },
      pal::kGreen, false);
}

const Things kTools = {
    {nullptr, PaperStack}, {nullptr, FaceIcon}, {nullptr, BowIcon}, {nullptr, RestartIcon}};

// The decorations (list 3): drawn at the top of their picture, so they sit on the folded head
// above the face laid at the same place.
void Decoration(const Painter& p, int j, double x, double y, double w, double h) {
  const double cx = x + w / 2, cy = y + h / 2, s = std::min(w, h);
  switch ((j - 1) % 5) {
    case 0:
      Bow(p, cx - s * 0.4, cy - s * 0.22, s * 0.8, s * 0.44, pal::kRed);
      break;
    case 1:  // a flower
      for (int i = 0; i < 5; ++i) {
        const double a = kPi * 2 * i / 5 - kPi / 2;
        p.Shape(
            [&](cairo_t* k) {
              Ellipse(k, cx + s * 0.2 * std::cos(a), cy + s * 0.2 * std::sin(a), s * 0.15,
                      s * 0.15);
            },
            pal::kPink);
      }
      p.Shape([&](cairo_t* k) { Ellipse(k, cx, cy, s * 0.12, s * 0.12); }, pal::kYellow);
      break;
    case 2:
      p.Shape([&](cairo_t* k) { Star(k, cx, cy, s * 0.42, s * 0.2, 5, 0); }, pal::kYellow);
      break;
    case 3:  // a crown
      p.Shape(
          [&](cairo_t* k) {
            cairo_move_to(k, cx - s * 0.4, cy + s * 0.25);
            cairo_line_to(k, cx - s * 0.45, cy - s * 0.25);
            cairo_line_to(k, cx - s * 0.2, cy);
            cairo_line_to(k, cx, cy - s * 0.32);
            cairo_line_to(k, cx + s * 0.2, cy);
            cairo_line_to(k, cx + s * 0.45, cy - s * 0.25);
            cairo_line_to(k, cx + s * 0.4, cy + s * 0.25);
            cairo_close_path(k);
          },
          {1.0, 0.78, 0.22});
      for (int i = -1; i <= 1; ++i)
        p.Flat([&](cairo_t* k) { Ellipse(k, cx + i * s * 0.2, cy + s * 0.12, s * 0.05, s * 0.05); },
               i == 0 ? pal::kRed : pal::kBlue);
      break;
    default:  // a top hat
      p.Shape(
          [&](cairo_t* k) {
            RoundRect(k, cx - s * 0.44, cy + s * 0.14, s * 0.88, s * 0.14, s * 0.05);
          },
          pal::kDark);
      p.Shape(
          [&](cairo_t* k) {
            RoundRect(k, cx - s * 0.26, cy - s * 0.36, s * 0.52, s * 0.54, s * 0.06);
          },
          pal::kDark);
      p.Flat(
          [&](cairo_t* k) { cairo_rectangle(k, cx - s * 0.26, cy + s * 0.02, s * 0.52, s * 0.08); },
          pal::kRed);
      break;
  }
}

// Craft corner: paper folds into a dog or cat face. The folded head (stage 4 on) is drawn smaller
// and shifted by headDy, so that once the paper has settled after its last fold (up 100 points
// for the dog, down 80 for the cat) the head sits round the face laid at the pieces' place.
void Paper(const Ctx& c, bool cat, int j, int stage, double x, double y, double w, double h,
           double headDy = 0) {
  const Painter& p = c.p;
  Rgb col = Cycle(j);
  Rgb back = Darker(col, 0.12);
  double cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) * 0.46;
  if (stage >= 4) {
    r *= 0.8;
    // The cat's raised ears (0.45 r above the head's top edge) and the dog's point stay inside.
    cy = std::clamp(cy + headDy, y + r * 0.8 + 8, y + h - r * 0.5 - 8);
  }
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

// How far below the picture's centre (pixels, y down) the folded head is drawn: the paper
// settles by its animal's distance after the last fold, and the face is laid at the pieces'
// place, so the head's centre goes where the face will be.
double HeadShift(bool cat) {
  using namespace craft;
  const size_t animal = size_t(cat ? kAnimalCat : kAnimalDog);
  return double(kPaperPlace.y + kPaperSettle[animal].y - kPieceChosenPlace[animal].y);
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
    Paper(c, cat, j, stage, x, y, w, h, thumb ? 0 : HeadShift(cat));
  } else if (a == 2) {
    CraftFace(c, j, x, y, w, h);
  } else if (thumb) {
    Decoration(c.p, j, x, y, w, h);
  } else {
    Decoration(c.p, j, x + w * 0.27, y, w * 0.46, h * 0.36);
  }
}

void CraftMisc(const Ctx& c) {
  if (c.Has("Selection_Thumb")) {
    bool chosen = c.n.size() >= 2;
    // The folded dog or cat the child will make, on its plate.
    const bool cat = c.N(0) == 2;
    Plate(c, cat ? pal::kPink : pal::kOrange, chosen);
    const double w = c.W(), h = c.H();
    Paper(c, cat, cat ? 3 : 2, cat ? 5 : 4, w * 0.1, h * 0.12, w * 0.8, h * 0.8, -h * 0.06);
    CraftFace(c, 1, w * 0.3, h * 0.2, w * 0.4, h * 0.4);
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

// The feeding scene and its cake corner: bowls, food, treats, juice, oven and cake.
#include <cmath>
#include <tuple>
#include <utility>

#include "art.h"

namespace biscuit::assets {
namespace {

// The table at the end pairs this place with the picture name EV_BG1 through a pattern of its own,
// so the name stands in both spots and has to be changed in both.
const Place kKitchen = {
    "EV_BG1", {1.0, 0.88, 0.72}, {0.86, 0.66, 0.48}, 0, {"🍳", "🪴", "🧁", "🍎", "🥕"}};

const Place kBakery = {
    "EV_BG2", {1.0, 0.92, 0.80}, {0.80, 0.60, 0.44}, 2, {"🧁", "🍰", "🍓", "🥛"}};

// --- Things the child handles, drawn into a box (x, y, w, h; y down) -----------------------

// A shape made of overlapping pieces, outlined only round its whole silhouette.
void Solid(const Painter& p, const PathFn& path, Rgb col) {
  // The ink goes down first at twice the line width. The fill then covers the inner half of it,
  // along with every seam where pieces overlap, and one line width stays visible outside. Filling
  // first would leave ink lines running across the joins.
  p.Stroke(path, pal::kInk, p.line() * 2);
  p.Shape(path, col, true, false);
}

// The body is a single curve hung from the rim line at 0.38h. Its control points sit at 0.98h, but
// such a curve goes only three quarters of the way to them, so the bottom lies at 0.38 + 0.75 *
// 0.6 = 0.83h.
void PetBowl(const Painter& p, double x, double y, double w, double h, Rgb col) {
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.04, y + h * 0.38);
        cairo_line_to(k, x + w * 0.96, y + h * 0.38);
        cairo_curve_to(k, x + w * 0.92, y + h * 0.98, x + w * 0.08, y + h * 0.98, x + w * 0.04,
                       y + h * 0.38);
        cairo_close_path(k);
      },
      col);
  // The dark opening is centred on the rim line and drawn after the body, so it hides the body's
  // straight upper edge.
  p.Flat([&](cairo_t* k) { Ellipse(k, x + w / 2, y + h * 0.38, w * 0.44, h * 0.14); },
         Darker(col, 0.35));
  p.Flat([&](cairo_t* k) { Ellipse(k, x + w / 2, y + h * 0.68, w * 0.08, h * 0.08); },
         Lighter(col, 0.6));
}

void Bone(const Painter& p, double x, double y, double w, double h, Rgb col) {
  // The knob radius follows the tighter side of the box, so a flat box does not squash the knobs.
  // At 100 by 40 it is min(14, 9.6) = 9.6.
  double r = std::min(w * 0.14, h * 0.24);
  Solid(
      p,
      [&](cairo_t* k) {
        RoundRect(k, x + w * 0.22, y + h / 2 - r * 0.7, w * 0.56, r * 1.4, r * 0.6);
        // Each pair of knobs lies 1.6r apart, less than two radii, so the two overlap each other
        // and the bar and fill as one piece.
        for (double cx : {x + w * 0.2, x + w * 0.8})
          for (double cy : {y + h / 2 - r * 0.8, y + h / 2 + r * 0.8}) Ellipse(k, cx, cy, r, r);
      },
      col);
}

void Cookie(const Painter& p, double x, double y, double w, double h) {
  double r = std::min(w, h) * 0.46;
  p.Shape([&](cairo_t* k) { Ellipse(k, x + w / 2, y + h / 2, r, r); }, {0.86, 0.62, 0.36});
  // Offsets are in units of the cookie's radius. The farthest chips lie about 0.54r out and are
  // 0.14r wide to a side, so they stay well inside the edge.
  const double dots[5][2] = {{-0.4, -0.3}, {0.3, -0.4}, {0.0, 0.1}, {-0.3, 0.45}, {0.45, 0.3}};
  for (auto& d : dots)
    p.Flat(
        [&](cairo_t* k) {
          Ellipse(k, x + w / 2 + d[0] * r, y + h / 2 + d[1] * r, r * 0.14, r * 0.14);
        },
        pal::kBrown);
}

void Cheese(const Painter& p, double x, double y, double w, double h) {
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.06, y + h * 0.85);
        cairo_line_to(k, x + w * 0.94, y + h * 0.85);
        cairo_line_to(k, x + w * 0.94, y + h * 0.35);
        cairo_line_to(k, x + w * 0.2, y + h * 0.15);
        cairo_close_path(k);
      },
      pal::kYellow);
  // The list takes its element type from the first entry, which is why only that one spells out
  // std::tuple. Both hole radii scale with w, which keeps the holes round in a box that is not
  // square.
  for (auto [fx, fy, fr] : {std::tuple{0.4, 0.55, 0.09}, {0.7, 0.62, 0.07}, {0.8, 0.42, 0.05}})
    p.Flat([&](cairo_t* k) { Ellipse(k, x + w * fx, y + h * fy, w * fr, w * fr); },
           Darker(pal::kYellow, 0.2));
}

void Drumstick(const Painter& p, double x, double y, double w, double h) {
  Solid(
      p,
      [&](cairo_t* k) {
        // The bone starts at 0.55w while the meat, drawn after it, reaches 0.64w, so the meat
        // covers the bone's blunt end.
        RoundRect(k, x + w * 0.55, y + h * 0.44, w * 0.3, h * 0.14, h * 0.07);
        Ellipse(k, x + w * 0.86, y + h * 0.42, w * 0.07, w * 0.07);
        Ellipse(k, x + w * 0.86, y + h * 0.6, w * 0.07, w * 0.07);
      },
      pal::kCream);
  p.Shape([&](cairo_t* k) { Ellipse(k, x + w * 0.34, y + h * 0.5, w * 0.3, h * 0.36); },
          {0.78, 0.45, 0.26});
  p.Flat([&](cairo_t* k) { Ellipse(k, x + w * 0.26, y + h * 0.38, w * 0.1, h * 0.08); },
         Lighter({0.78, 0.45, 0.26}, 0.4));
}

void Carrot(const Painter& p, double x, double y, double w, double h) {
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.3, y + h * 0.3);
        cairo_line_to(k, x + w * 0.95, y + h * 0.85);
        cairo_line_to(k, x + w * 0.12, y + h * 0.58);
        cairo_close_path(k);
      },
      pal::kOrange);
  p.Shape([&](cairo_t* k) { Ellipse(k, x + w * 0.16, y + h * 0.32, w * 0.1, h * 0.18); },
          pal::kGreen);
}

void Steak(const Painter& p, double x, double y, double w, double h) {
  p.Shape([&](cairo_t* k) { Ellipse(k, x + w / 2, y + h / 2, w * 0.44, h * 0.36); },
          {0.85, 0.32, 0.32});
  p.Flat([&](cairo_t* k) { Ellipse(k, x + w * 0.6, y + h * 0.45, w * 0.12, h * 0.1); },
         pal::kCream);
}

void Fish(const Painter& p, double x, double y, double w, double h) {
  Solid(
      p,
      [&](cairo_t* k) {
        Ellipse(k, x + w * 0.42, y + h / 2, w * 0.34, h * 0.3);
        // The tail's tip at 0.7w lies inside the body, which reaches 0.76w. The two pieces
        // therefore join under one outline with no gap.
        cairo_move_to(k, x + w * 0.7, y + h / 2);
        cairo_line_to(k, x + w * 0.96, y + h * 0.22);
        cairo_line_to(k, x + w * 0.96, y + h * 0.78);
        cairo_close_path(k);
      },
      pal::kSky);
  p.Flat([&](cairo_t* k) { Ellipse(k, x + w * 0.24, y + h * 0.44, w * 0.04, w * 0.04); },
         pal::kInk);
}

void Egg(const Painter& p, double x, double y, double w, double h) {
  p.Shape([&](cairo_t* k) { Ellipse(k, x + w / 2, y + h / 2, w * 0.44, h * 0.36); }, pal::kWhite);
  p.Shape([&](cairo_t* k) { Ellipse(k, x + w * 0.52, y + h * 0.5, w * 0.17, w * 0.17); },
          pal::kYellow, false);
}

void Rice(const Painter& p, double x, double y, double w, double h) {
  // The rice goes first because the bowl has to cover its lower part. The mound rises to 0.17h and
  // the bowl's opening begins near 0.45h, so only the heap between them shows.
  p.Shape([&](cairo_t* k) { Ellipse(k, x + w / 2, y + h * 0.45, w * 0.36, h * 0.28); },
          pal::kWhite);
  PetBowl(p, x + w * 0.06, y + h * 0.3, w * 0.88, h * 0.62, pal::kSky);
}

// The treat of item j and the food of item j.
void TreatThing(const Painter& p, int j, double x, double y, double w, double h) {
  // Items count from 1 and the five treats repeat: 1 gives the bone, 5 the carrot, 6 the bone
  // again. An item of 0 gives a remainder of -1 and lands in the default case, so it draws a
  // carrot rather than failing.
  switch ((j - 1) % 5) {
    case 0:
      return Bone(p, x, y, w, h, pal::kCream);
    case 1:
      return Cookie(p, x, y, w, h);
    case 2:
      return Cheese(p, x, y, w, h);
    case 3:
      return Drumstick(p, x, y, w, h);
    default:
      return Carrot(p, x, y, w, h);
  }
}
// This repeats every five items like TreatThing, but the order is its own: the drumstick is food 2
// and treat 4, so a number means different things in the two switches.
void FoodThing(const Painter& p, int j, double x, double y, double w, double h) {
  switch ((j - 1) % 5) {
    case 0:
      return Steak(p, x, y, w, h);
    case 1:
      return Drumstick(p, x, y, w, h);
    case 2:
      return Fish(p, x, y, w, h);
    case 3:
      return Egg(p, x, y, w, h);
    default:
      return Rice(p, x, y, w, h);
  }
}

// A food bag: a pack with a crimped top and the food on a white label.
void FoodBag(const Painter& p, int j, double x, double y, double w, double h) {
  Rgb col = Cycle(j);
  p.Shape(
      [&](cairo_t* k) { RoundRect(k, x + w * 0.08, y + h * 0.1, w * 0.84, h * 0.86, w * 0.16); },
      col);
  p.Stroke(
      [&](cairo_t* k) {
        // The steps run 0.2, 0.32 and so on up to 0.8, which makes six crimp lines. The limit of
        // 0.85 lies well clear of both 0.8 and the next step, 0.92, so rounding in the repeated
        // addition cannot change the count.
        for (double fx = 0.2; fx < 0.85; fx += 0.12) {
          cairo_move_to(k, x + w * fx, y + h * 0.1);
          cairo_line_to(k, x + w * fx, y + h * 0.18);
        }
      },
      Darker(col, 0.3), std::max(2.0, w * 0.03));
  p.Flat([&](cairo_t* k) { Ellipse(k, x + w / 2, y + h * 0.56, w * 0.34, w * 0.34); }, pal::kWhite);
  // The food's box is a square of 0.6w. Starting it 0.3w above the label's centre at 0.56h keeps
  // it centred on the label whatever the bag's height.
  FoodThing(p, j, x + w * 0.2, y + h * 0.56 - w * 0.3, w * 0.6, w * 0.6);
}

void DogFoodCan(const Painter& p, double x, double y, double w, double h) {
  p.Shape([&](cairo_t* k) { RoundRect(k, x + w * 0.18, y + h * 0.16, w * 0.64, h * 0.7, w * 0.1); },
          pal::kGrey);
  p.Flat([&](cairo_t* k) { RoundRect(k, x + w * 0.18, y + h * 0.32, w * 0.64, h * 0.38, 4); },
         pal::kRed);
  Bone(p, x + w * 0.3, y + h * 0.4, w * 0.4, h * 0.22, pal::kWhite);
}

void LayerCake(const Painter& p, double x, double y, double w, double h) {
  p.Shape(
      [&](cairo_t* k) { RoundRect(k, x + w * 0.14, y + h * 0.42, w * 0.72, h * 0.44, w * 0.1); },
      pal::kPink);
  p.Flat([&](cairo_t* k) { RoundRect(k, x + w * 0.14, y + h * 0.58, w * 0.72, h * 0.08, 3); },
         pal::kCream);
  p.Shape([&](cairo_t* k) { RoundRect(k, x + w * 0.47, y + h * 0.2, w * 0.06, h * 0.22, 3); },
          pal::kSky);
  p.Shape([&](cairo_t* k) { Drop(k, x + w * 0.5, y + h * 0.14, w * 0.1, h * 0.14); }, pal::kYellow,
          false);
}

void JuiceBox(const Painter& p, double x, double y, double w, double h, Rgb col) {
  // The straw is drawn before the box. It starts at 0.3h, below the box's top at 0.26h, so the box
  // hides its lower end and the straw seems to come out of it.
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.6, y + h * 0.3);
        cairo_line_to(k, x + w * 0.72, y + h * 0.06);
      },
      pal::kInk, std::max(4.0, w * 0.07));
  p.Shape(
      [&](cairo_t* k) { RoundRect(k, x + w * 0.24, y + h * 0.26, w * 0.52, h * 0.66, w * 0.1); },
      col);
  p.Flat([&](cairo_t* k) { Ellipse(k, x + w / 2, y + h * 0.6, w * 0.15, w * 0.15); }, pal::kWhite);
}

// The icon table holds plain functions that take only a painter and a box, so small wrappers such
// as this one fix the colour. This one also lowers the bowl and gives it 60% of the height, so
// that it does not look stretched.
void Ic1(const Painter& p, double x, double y, double w, double h) {
  PetBowl(p, x, y + h * 0.2, w, h * 0.6, pal::kSky);
}
void Ic2(const Painter& p, double x, double y, double w, double h) {
  Bone(p, x, y, w, h, pal::kCream);
}
void Ic5(const Painter& p, double x, double y, double w, double h) {
  JuiceBox(p, x, y, w, h, pal::kOrange);
}
// Pictures pick a tool by its number, so the order of the entries is part of the meaning and a new
// tool belongs at the end.
const Things kTools = {
    {nullptr, Ic1}, {nullptr, Ic2}, {nullptr, DogFoodCan}, {nullptr, LayerCake}, {nullptr, Ic5}};

// --- The cake corner's ingredients and whisk --------------------------------------------

void MixBox(const Painter& p, double x, double y, double w, double h) {
  p.Shape(
      [&](cairo_t* k) { RoundRect(k, x + w * 0.06, y + h * 0.08, w * 0.88, h * 0.86, w * 0.14); },
      pal::kYellow);
  // The cake gets a square box measured from w alone, so it keeps its shape on a taller carton.
  LayerCake(p, x + w * 0.12, y + h * 0.3, w * 0.76, w * 0.76);
}

void SugarBag(const Painter& p, double x, double y, double w, double h) {
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.22, y + h * 0.08);
        cairo_line_to(k, x + w * 0.78, y + h * 0.08);
        cairo_line_to(k, x + w * 0.94, y + h * 0.9);
        cairo_line_to(k, x + w * 0.06, y + h * 0.9);
        cairo_close_path(k);
      },
      pal::kWhite);
  // Sizes and half-size offsets all use w, so each sugar lump is a true square centred on its
  // point. The first entry again sets the type of the whole list.
  for (auto [fx, fy] : {std::pair{0.35, 0.5}, {0.6, 0.55}, {0.48, 0.7}})
    p.Shape(
        [&](cairo_t* k) {
          RoundRect(k, x + w * fx - w * 0.1, y + h * fy - w * 0.1, w * 0.2, w * 0.2, 3);
        },
        pal::kSky, false);
}

void WaterJug(const Painter& p, double x, double y, double w, double h, bool empty) {
  auto jug = [&](cairo_t* k) {
    cairo_move_to(k, x + w * 0.2, y + h * 0.14);
    cairo_line_to(k, x + w * 0.72, y + h * 0.14);
    cairo_line_to(k, x + w * 0.7, y + h * 0.92);
    cairo_line_to(k, x + w * 0.16, y + h * 0.92);
    cairo_close_path(k);
  };
  p.Stroke(
      [&](cairo_t* k) { cairo_arc(k, x + w * 0.74, y + h * 0.46, w * 0.16, -kPi / 2, kPi / 2); },
      pal::kInk, std::max(6.0, w * 0.1));
  p.Shape(jug, Lighter(pal::kSky, 0.6));
  // The jug itself is the same full or empty; only this block of water is left out.
  if (!empty)
    p.Flat([&](cairo_t* k) { RoundRect(k, x + w * 0.2, y + h * 0.36, w * 0.48, h * 0.52, 6); },
           pal::kSky, 0.9);
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.2, y + h * 0.14);
        cairo_line_to(k, x + w * 0.02, y + h * 0.06);
        cairo_line_to(k, x + w * 0.2, y + h * 0.26);
        cairo_close_path(k);
      },
      Lighter(pal::kSky, 0.6), false);
}

void Whisk(const Painter& p, double x, double y, double w, double h) {
  p.Shape(
      [&](cairo_t* k) { RoundRect(k, x + w * 0.38, y + h * 0.02, w * 0.24, h * 0.42, w * 0.1); },
      pal::kPink);
  for (double f : {0.18, 0.3, 0.42})
    p.Stroke(
        [&](cairo_t* k) {
          // The scale turns a unit circle into a tall ellipse, with f setting the half-width of
          // each loop. It is undone before the stroke is made, because a pen drawn under an uneven
          // scale would be thicker in one direction than in the other.
          cairo_save(k);
          cairo_translate(k, x + w / 2, y + h * 0.7);
          cairo_scale(k, w * f, h * 0.28);
          cairo_arc(k, 0, 0, 1, 0, 2 * kPi);
          cairo_restore(k);
        },
        pal::kGrey, std::max(3.0, w * 0.05));
}

void JugFull(const Painter& p, double x, double y, double w, double h) {
  WaterJug(p, x, y, w, h, false);
}
void JugEmpty(const Painter& p, double x, double y, double w, double h) {
  WaterJug(p, x, y, w, h, true);
}
// HeldTool takes number 3 to be the jug, which is its place in this list. Moving an entry means
// changing that test as well.
const Things kCakeTools = {
    {nullptr, MixBox}, {nullptr, SugarBag}, {nullptr, JugFull}, {nullptr, Whisk}};

// Ingredients on the table and in the hand; the jug is drawn tilted while it pours and empty
// afterwards.
void HeldTool(const Ctx& c) {
  int i = c.N(0);
  if (c.Has("EV_Cake_Tool") || c.Has("EV_Cake_UseTool")) {
    Thing t = ThingAt(kCakeTools, i);
    double rot = 0;
    // The jug changes only when the name carries a second number: 1 gives the full jug tilted,
    // anything else the empty one upright. Without a second number the full upright jug from the
    // table stays.
    if (i == 3 && c.n.size() >= 2) {
      t = Thing{nullptr, c.N(1) == 1 ? JugFull : JugEmpty};
      rot = c.N(1) == 1 ? -0.9 : 0;
    }
    cairo_t* k = c.p.cr();
    cairo_save(k);
    // The steps move the origin to the centre, turn and shrink there, then move it back, so the
    // tool turns about its middle. Without the first and last moves it would swing round the top
    // left corner and partly out of the picture.
    cairo_translate(k, c.W() / 2, c.H() / 2);
    cairo_rotate(k, rot);
    // A square turned by 0.9 radians needs cos 0.9 + sin 0.9, about 1.40 times its side. Shrinking
    // to 0.68 brings that to about 0.96, so the tilted jug still fits a square picture.
    double fit = rot != 0 ? 0.68 : 1.0;
    cairo_scale(k, fit, fit);
    cairo_translate(k, -c.W() / 2, -c.H() / 2);
    DrawThing(c.p, t, 4, 4, c.W() - 8, c.H() - 8);
    // The restore takes the turn and scale off the shared cairo context again, so nothing drawn
    // later inherits them.
    cairo_restore(k);
    return;
  }
  DrawThing(c.p, ThingAt(kTools, i), 2, 2, c.W() - 4, c.H() - 4);
}

// The bowl comes in two layers so that food can be put between them: first the dark inside, then
// the front wall. Both use the line at 0.42h and the same width, so in equal boxes the front hides
// the lower half of the inside and the edges meet.
void Bowl(const Ctx& c, int j, bool front, double x, double y, double w, double h) {
  const Painter& p = c.p;
  Rgb col = Cycle(j);
  if (front) {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, x + w * 0.04, y + h * 0.42);
          cairo_line_to(k, x + w * 0.96, y + h * 0.42);
          cairo_curve_to(k, x + w * 0.9, y + h * 0.98, x + w * 0.1, y + h * 0.98, x + w * 0.04,
                         y + h * 0.42);
          cairo_close_path(k);
        },
        col);
    Bone(p, x + w * 0.4, y + h * 0.58, w * 0.2, h * 0.2, pal::kWhite);
  } else {
    p.Shape([&](cairo_t* k) { Ellipse(k, x + w / 2, y + h * 0.42, w * 0.46, h * 0.2); },
            Darker(col, 0.3));
  }
}

void Feeding(const Ctx& c) {
  // The first number is the kind (1 bowl, 2 treat, 3 food bag, otherwise juice) and the second is
  // the item of that kind. Thumbnails and pictures in use share this scheme.
  int a = c.N(0), j = c.N(1);
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  if (c.Has("EV_ItemThumb")) {
    Card(c, Cycle(j));
    if (a == 1) {
      // A thumbnail shows the whole bowl, so both layers are drawn here, back before front. The
      // other order would lay the dark inside over the wall.
      Bowl(c, j, false, 10, 4, W - 20, H - 8);
      Bowl(c, j, true, 10, 4, W - 20, H - 8);
    } else if (a == 2) {
      TreatThing(p, j, W * 0.2, H * 0.1, W * 0.6, H * 0.8);
    } else if (a == 3) {
      FoodBag(p, j, W * 0.25, H * 0.06, W * 0.5, H * 0.88);
    } else {
      // Juice colours are shifted by five from the item's card colour. The drink below and the
      // liquid in JuiceGlass use the same shift, so juice 2 is Cycle(7) in all three.
      JuiceBox(p, W * 0.25, H * 0.06, W * 0.5, H * 0.88, Cycle(j + 5));
    }
    return;
  }
  // EV_UseItem a_j (and a_j_1 front rim of the bowl).
  if (a == 1) {
    // Only the presence of a third number selects the front layer; its value is not looked at.
    Bowl(c, j, c.n.size() >= 3, 2, 2, W - 4, H - 4);
  } else if (a == 2) {
    TreatThing(p, j, 2, 2, W - 4, H - 4);
  } else if (a == 3) {
    FoodBag(p, j, 2, 2, W - 4, H - 4);
  } else {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, 8, 14);
          cairo_line_to(k, W - 8, 14);
          cairo_line_to(k, W - 16, H - 4);
          cairo_line_to(k, 16, H - 4);
          cairo_close_path(k);
        },
        pal::kWhite, true, true, 0.7);
    // The drink follows the cup's slanting sides a few pixels further in, so a pale rim of cup
    // stays visible around it. It comes after the half-clear cup and before the straw, which has
    // to show in front of the drink.
    p.Flat(
        [&](cairo_t* k) {
          cairo_move_to(k, 12, H * 0.35);
          cairo_line_to(k, W - 12, H * 0.35);
          cairo_line_to(k, W - 18, H - 8);
          cairo_line_to(k, 18, H - 8);
          cairo_close_path(k);
        },
        Cycle(j + 5));
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, W * 0.6, H * 0.5);
          cairo_line_to(k, W * 0.75, 6);
        },
        pal::kRed, 5);
  }
}

// One glass is split over several pictures, one layer each: liquid, outline with highlight, straw,
// and a pale body for any other name. The layers share the same edge offsets, so they line up when
// the pictures have the same size; moving an edge in one means moving it in the others.
void JuiceGlass(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  auto glass = [&](cairo_t* k) {
    cairo_move_to(k, 8, 20);
    cairo_line_to(k, W - 8, 20);
    cairo_line_to(k, W - 18, H - 4);
    cairo_line_to(k, 18, H - 4);
    cairo_close_path(k);
  };
  if (c.Has("Liq")) {
    p.Flat(
        [&](cairo_t* k) {
          cairo_move_to(k, 13, 40);
          cairo_line_to(k, W - 13, 40);
          cairo_line_to(k, W - 21, H - 8);
          cairo_line_to(k, 21, H - 8);
          cairo_close_path(k);
        },
        Cycle(c.N(0) + 5), 0.95);
  } else if (c.Has("Top")) {
    p.Stroke(glass, pal::kInk, p.line());
    p.Flat([&](cairo_t* k) { RoundRect(k, 18, 30, 8, H * 0.6, 4); }, pal::kWhite, 0.7);
  } else if (c.Has("Stove")) {
    // The same line is drawn twice, 9 wide in ink and then 6 wide in pink, which leaves a 1.5
    // pixel border on each side.
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, W * 0.55, H * 0.6);
          cairo_line_to(k, W * 0.72, 8);
        },
        pal::kInk, 9);
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, W * 0.55, H * 0.6);
          cairo_line_to(k, W * 0.72, 8);
        },
        pal::kPink, 6);
  } else {
    p.Flat(glass, pal::kWhite, 0.45);
  }
}

void FoodInBowl(const Ctx& c, int j, double x, double y, double w, double h) {
  // About a third of the item's colour is mixed into brown, so foods differ but still look like
  // food.
  Rgb col = Mix(pal::kBrown, Cycle(j), 0.35);
  for (int i = 0; i < 14; ++i) {
    // Multiples of 0.37 and 0.61 with the whole part dropped scatter the pieces without random
    // numbers, so the picture is the same on every run. Piece 3 gives 1.11, then 0.11, so it sits
    // at 0.12 + 0.76 * 0.11, about 0.20 of the width. All of them stay between 0.12 and 0.88.
    double fx = x + w * (0.12 + 0.76 * std::fmod(i * 0.37, 1.0));
    double fy =
        y + h * (0.35 + 0.45 * std::fmod(i * 0.61, 1.0)) - h * 0.2 * std::sin((fx - x) / w * kPi);
    c.p.Shape([&](cairo_t* k) { Ellipse(k, fx, fy, w * 0.06, h * 0.12); }, col, false);
  }
}

// Pouring animations: the stream from the pack's (or the bowl's) mouth grows frame by frame and
// lands with a few splashes; the pack itself is its own picture beside it.
void PourStream(const Ctx& c, int frame, int frames, double fx, double fy, double tx, double ty,
                Rgb col) {
  // Frames count from 1, so t runs from 0 on the first to 1 on the last. A single frame would
  // divide by zero and is treated as the finished pour.
  double t = frames > 1 ? (frame - 1.0) / (frames - 1.0) : 1;
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  // The stream starts at 35% of its way and arrives once t reaches 0.625: at frame 3 of 4, or
  // frame 5 of 7. The two constants must add up to 1, or the splash test below would no longer
  // hold at the right moment.
  double reach = 0.35 + 0.65 * std::min(1.0, t * 1.6);
  double ex = W * (fx + (tx - fx) * reach), ey = H * (fy + (ty - fy) * reach);
  auto stream = [&](cairo_t* k) {
    cairo_move_to(k, W * fx, H * fy);
    // The first control point is level with the mouth and the last is straight above the end, so
    // the stream leaves sideways and then falls vertically.
    cairo_curve_to(k, W * (fx + (tx - fx) * 0.6), H * fy, ex, H * (fy + (ty - fy) * 0.4), ex, ey);
  };
  // The stream thickens from 7% to 11% of the width as the pour goes on, and never gets thinner
  // than 6 pixels.
  double width = std::max(6.0, W * (0.07 + 0.04 * t));
  p.Stroke(stream, pal::kInk, width + p.line() * 2);
  p.Stroke(stream, col, width);
  if (reach >= 1.0)
    for (int i = 0; i < 3; ++i)
      p.Shape(
          [&](cairo_t* k) {
            // The three splashes sit left, centre and right of the landing point and drift
            // outwards as t grows. The remainder is taken before the multiplication, so only the
            // middle one is raised, by 4 pixels.
            Ellipse(k, ex + (i - 1) * width * (1.2 + t), ey - i % 2 * 4, width * 0.35, width * 0.3);
          },
          col, false);
}

void Cake(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  const std::string& s = c.stem;
  if (s == "EV_Cake_OvenBody" || s == "EV_Cake_OvenOff" || s == "EV_Cake_OvenOn") {
    if (s == "EV_Cake_OvenOn") {
      // This is only a half-clear glow. It is inset by 10 pixels on every side from the dark
      // window that the body and OvenOff pictures draw, so a dark frame remains when it lies over
      // them.
      p.Flat([&](cairo_t* k) { RoundRect(k, 40, 110, W - 80, H - 170, 20); }, pal::kOrange, 0.55);
      return;
    }
    if (s == "EV_Cake_OvenBody") {
      p.Shape([&](cairo_t* k) { RoundRect(k, 6, 6, W - 12, H - 16, 30); }, pal::kRed);
      p.Flat([&](cairo_t* k) { RoundRect(k, 30, 100, W - 60, H - 150, 20); }, pal::kDark);
      for (int i = 0; i < 3; ++i)
        p.Shape([&](cairo_t* k) { Ellipse(k, 60 + i * 50, 50, 16, 16); }, pal::kWhite);
    } else {
      p.Flat([&](cairo_t* k) { RoundRect(k, 30, 100, W - 60, H - 150, 20); }, pal::kDark, 0.85);
    }
    return;
  }
  if (c.Has("OvenDor")) {
    // Door 2 is the open one, reduced to a flat strip in the lowest third of the picture. Other
    // numbers give the closed door with its window and handle.
    bool open = c.N(0) == 2;
    if (open) {
      p.Shape([&](cairo_t* k) { RoundRect(k, 6, H * 0.7, W - 12, H * 0.28, 14); },
              Darker(pal::kRed, 0.1));
    } else {
      p.Shape([&](cairo_t* k) { RoundRect(k, 6, 6, W - 12, H - 14, 22); }, Darker(pal::kRed, 0.1));
      p.Flat([&](cairo_t* k) { RoundRect(k, 30, 30, W - 60, H - 70, 16); },
             Lighter(pal::kOrange, 0.4), 0.8);
      p.Shape([&](cairo_t* k) { RoundRect(k, W * 0.3, 10, W * 0.4, 14, 7); }, pal::kGrey);
    }
    return;
  }
  if (c.Has("OvenLight")) {
    double r = W / 2 - 4;
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, r, r); },
            c.N(0) == 1 ? pal::kYellow : pal::kGrey);
    return;
  }
  if (s == "EV_Cake_Plate") {
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 4, H / 2 - 4); }, pal::kWhite);
    return;
  }
  if (c.Has("PlateCkae")) {
    bool baked = c.N(0) == 2;
    p.Shape(
        [&](cairo_t* k) {
          // Raw batter fills a band from 0.45H to 0.9H, while the baked cake takes nearly the full
          // height, so the cake appears to have risen between the two pictures.
          RoundRect(k, 6, baked ? 6 : H * 0.45, W - 12, baked ? H - 14 : H * 0.45, 14);
        },
        baked ? pal::kOrange : pal::kYellow);
    if (baked) {
      p.Flat([&](cairo_t* k) { RoundRect(k, 6, 6, W - 12, H * 0.3, 12); }, pal::kPink);
      p.Emoji("🍓", W / 2, 14, 20);
    }
    return;
  }
  if (c.Has("BowelBack")) {
    // A deep mixing bowl seen from the front: its inside shows above the front rim, which the
    // bowl front picture draws over what lies in it.
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, 4, H * 0.4);
          cairo_curve_to(k, 4, H * 0.18, W - 4, H * 0.18, W - 4, H * 0.4);
          cairo_curve_to(k, W - 8, H * 0.98, 8, H * 0.98, 4, H * 0.4);
          cairo_close_path(k);
        },
        pal::kLilac);
    p.Flat([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.4, W / 2 - 10, H * 0.14); },
           Darker(pal::kLilac, 0.35));
    return;
  }
  if (c.Has("BowelFront")) {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, 5, H * 0.22);
          // The upper edge sags to about 0.43H in the middle while its ends stay at 0.22H, which
          // leaves the contents visible above the front wall.
          cairo_curve_to(k, W * 0.2, H * 0.5, W * 0.8, H * 0.5, W - 5, H * 0.22);
          cairo_curve_to(k, W - 9, H * 0.94, 9, H * 0.94, 5, H * 0.22);
          cairo_close_path(k);
        },
        pal::kLilac);
    p.Flat([&](cairo_t* k) { Heart(k, W / 2, H * 0.68, H * 0.22); }, pal::kPink);
    return;
  }
  // Names with EV_BowelItem do not get this far, since Feed sends them to FoodInBowl first. What
  // arrives here is the cake mixture: blue for water, cream for item 1, yellow for the rest.
  if (c.Has("BowelItem") || c.Has("BowelWater")) {
    Rgb col = c.Has("Water") ? pal::kSky : (c.N(0) == 1 ? pal::kCream : pal::kYellow);
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 4, H / 2 - 6); }, col, false, true,
            0.9);
    return;
  }
  if (c.Has("ProgressBack")) return Bar(c, pal::kOrange, true);
  if (c.Has("ProgressFront")) return Bar(c, pal::kOrange, false);
  // The frame number comes first in these names and the pour has seven frames. The mouth is near
  // the top left, and the stream lands right of the middle.
  if (c.Has("CakeAnim")) return PourStream(c, c.N(0), 7, 0.16, 0.14, 0.58, 0.6, pal::kYellow);
  Fallback(c);
}

void Feed(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  // This test has to come before the EV_Bowel test further down, which would otherwise take these
  // names as well and paint a plain pool instead of food pieces.
  if (c.Has("EV_BowelItem")) return FoodInBowl(c, c.N(0), 4, 4, W - 8, H - 8);
  if (c.Has("EV_SpoonItem")) return FoodInBowl(c, c.N(0), 2, 2, W - 4, H - 4);
  if (c.Has("EV_FoodAnim"))
    return PourStream(c, c.N(1), 4, 0.47, 0.5, 0.5, 0.9, Mix(pal::kBrown, Cycle(c.N(0)), 0.3));
  if (c.stem == "EV_Spoon") {
    // The bowl of the spoon at the lower left, where its spoonful sits; the handle to the right.
    p.Shape(
        [&](cairo_t* k) {
          RoundRect(k, W * 0.3, H / 2 - 7, W * 0.66, 14, 7);
          Ellipse(k, W * 0.2, H * 0.55, W * 0.17, H / 2 - 9);
        },
        pal::kGrey);
    return;
  }
  if (c.Has("JuiceGlass") || c.Has("JuiceLiq") || c.Has("JuiceStove")) return JuiceGlass(c);
  if (c.stem == "EV_SidePanel") return Panel(c, pal::kOrange);
  if (c.Has("EV_ItemThumb") || c.Has("EV_UseItem")) return Feeding(c);
  if (c.Has("EV_Cake") || c.Has("EV_Bowel")) return Cake(c);
  Fallback(c);
}

}  // namespace

// Each pattern of picture names is tied to the function that draws it. The last pattern also
// matches the names listed above it, but Feed has no branch for backgrounds, buttons, tool
// thumbnails or held cake tools. They would end up in Fallback there, so they need their own
// entries. A new EV_ picture needs no entry if Feed, or a function it calls, recognises its name.
ArtTable FeedingArt() {
  return {
      {"EV_BG1", [](const Ctx& c) { Background(c, kKitchen); }},
      {"EV_BG2", [](const Ctx& c) { Background(c, kBakery); }},
      {"EV_Btn[0-9]+", ButtonPlate},
      {"EV_ToolThumb[0-9]+(_1)?", [](const Ctx& c) { ToolIcon(c, kTools, true); }},
      {"EV_Cake_Tool[0-9_]*|EV_Cake_UseTool[0-9_]*", HeldTool},
      {"EV_.*", Feed},
  };
}

}  // namespace biscuit::assets

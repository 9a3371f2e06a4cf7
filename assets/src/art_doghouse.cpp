// The dog house: the house, its rubbish, washing and repairs, and its decorations.
#include <cmath>

#include "activities/doghouse/doghouse_tables.h"
#include "art.h"

namespace biscuit::assets {
namespace {

const Place kGarden = {"DH_BG1", {}, {}, 4, {"🌷", "🌼", "🍄", "🦋", "🐝", "🌻"}};

const Place kSkyPlace = {"DH_BG2", {}, {}, 3, {"🐦"}};

// Draws f into a box of the painter rotated by deg (clockwise) about the box centre. Paths are
// kept in device space by cairo, so the rotation only shapes the path being built.
template <class F>
void Turned(cairo_t* k, double cx, double cy, double deg, F f) {
  // The save and restore bracket only the transform. Cairo leaves the current path out of the
  // saved state, so the points f adds survive the restore, and whatever is drawn next starts from
  // unturned coordinates. Because the translation comes before the rotation, f works with (0, 0)
  // at the turning point; swapping the two would swing that point round the painter's origin
  // instead.
  cairo_save(k);
  cairo_translate(k, cx, cy);
  cairo_rotate(k, deg * kPi / 180);
  f(k);
  cairo_restore(k);
}

// The dustbin of step 1: a green bucket with a lid and ribs.
void Bin(const Painter& p, double x, double y, double w, double h) {
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.14, y + h * 0.24);
        cairo_line_to(k, x + w * 0.86, y + h * 0.24);
        cairo_line_to(k, x + w * 0.76, y + h * 0.97);
        cairo_line_to(k, x + w * 0.24, y + h * 0.97);
        cairo_close_path(k);
      },
      pal::kGreen);
  p.Stroke(
      [&](cairo_t* k) {
        // The ribs lean inwards to follow the bucket's taper: their distance from the middle
        // shrinks by a fifth on the way down. The left one runs from 0.38 of the width to 0.404,
        // the middle one stays upright at 0.5.
        for (double f : {0.38, 0.5, 0.62}) {
          cairo_move_to(k, x + w * f, y + h * 0.34);
          cairo_line_to(k, x + w * (0.5 + (f - 0.5) * 0.8), y + h * 0.88);
        }
      },
      Darker(pal::kGreen, 0.3), std::max(2.0, w * 0.04));
  // The lid comes after the body and ribs because it overlaps them. It reaches down to 0.26 of the
  // height while the body starts at 0.24, so no gap shows; the knob overlaps the lid in the same
  // way.
  p.Shape(
      [&](cairo_t* k) { RoundRect(k, x + w * 0.06, y + h * 0.12, w * 0.88, h * 0.14, h * 0.07); },
      Darker(pal::kGreen, 0.1));
  p.Shape([&](cairo_t* k) { RoundRect(k, x + w * 0.4, y + h * 0.03, w * 0.2, h * 0.11, h * 0.05); },
          Darker(pal::kGreen, 0.1));
}

// The nozzle of the water pipe, pointing right, its mouth at (mx, my), `len` long.
void Nozzle(const Painter& p, double mx, double my, double len, double thick) {
  // The barrel ends 0.3 of len before the mouth and the tapered tip starts 0.34 before it, so the
  // two overlap. With len 120 the barrel stops 36 short of mx and the tip begins about 41 short.
  p.Shape(
      [&](cairo_t* k) { RoundRect(k, mx - len, my - thick / 2, len * 0.7, thick, thick * 0.3); },
      pal::kYellow);
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, mx - len * 0.34, my - thick * 0.42);
        cairo_line_to(k, mx, my - thick * 0.28);
        cairo_line_to(k, mx, my + thick * 0.28);
        cairo_line_to(k, mx - len * 0.34, my + thick * 0.42);
        cairo_close_path(k);
      },
      pal::kOrange);
}

// Tool 2's icon: a coiled hose with its nozzle spraying.
void HoseIcon(const Painter& p, double x, double y, double w, double h) {
  auto coil = [&](cairo_t* k) {
    for (int i = 0; i < 3; ++i)
      Ellipse(k, x + w * 0.36, y + h * (0.56 + 0.04 * i), w * 0.3, h * 0.22);
  };
  // The same path is stroked twice, wide in ink and then narrower in green, which leaves an
  // outline of 0.02 w on either side. Drawing all the ink first lets the green cover it where the
  // three rings cross.
  p.Stroke(coil, pal::kInk, w * 0.13);
  p.Stroke(coil, pal::kGreen, w * 0.09);
  Nozzle(p, x + w * 0.86, y + h * 0.3, w * 0.42, h * 0.2);
  for (int i = 0; i < 3; ++i)
    p.Flat(
        [&](cairo_t* k) { Drop(k, x + w * 0.93, y + h * (0.45 + 0.16 * i), w * 0.08, h * 0.11); },
        pal::kSky);
}

// The hammer of step 4: its head at the upper left, the handle down to the right.
void Hammer(const Painter& p, double x, double y, double w, double h, double swing) {
  // Handle and head are placed relative to the box centre and turned by the same angle, so they
  // move as one piece; change both angles together. The handle starts at -0.3 s and the head ends
  // at -0.24 s, which keeps them joined. A positive swing tips the head further to the left, a
  // negative one brings it more upright.
  double cx = x + w / 2, cy = y + h / 2, s = std::min(w, h) * 0.8;
  p.Shape(
      [&](cairo_t* k) {
        Turned(k, cx, cy, -40 - swing,
               [&](cairo_t* t) { RoundRect(t, -s * 0.09, -s * 0.3, s * 0.18, s * 0.8, s * 0.09); });
      },
      pal::kBrown);
  p.Shape(
      [&](cairo_t* k) {
        Turned(k, cx, cy, -40 - swing,
               [&](cairo_t* t) { RoundRect(t, -s * 0.38, -s * 0.5, s * 0.76, s * 0.26, s * 0.1); });
      },
      pal::kGrey);
}
// On its button the hammer fills the plate's face (its box has a margin to spare).
void HammerIcon(const Painter& p, double x, double y, double w, double h) {
  // Growing the box by 1.2 and moving it back by 0.1 keeps its centre. Hammer takes 0.8 of the
  // shorter side, so here it works with 0.96 of it.
  Hammer(p, x - w * 0.1, y - h * 0.1, w * 1.2, h * 1.2, 0);
}

// Fixes the colour so that Towel fits the plain painter-and-box signature the kTools entries
// share.
void YellowTowel(const Painter& p, double x, double y, double w, double h) {
  Towel(p, x, y, w, h, pal::kYellow);
}

// Declared ahead of its definition because the four icon functions below call it and kTools needs
// those. The icons pass j = 0 for the undecorated roof and wall, and j = 1 for the first sign and
// mat.
void HouseDeco(const Painter& p, int a, int j, double x, double y, double w, double h);
void RoofIcon(const Painter& p, double x, double y, double w, double h) {
  HouseDeco(p, 1, 0, x - w * 0.1, y + h * 0.1, w * 1.2, h * 0.8);
}
void WallIcon(const Painter& p, double x, double y, double w, double h) {
  HouseDeco(p, 2, 0, x, y, w, h);
}
void SignIcon(const Painter& p, double x, double y, double w, double h) {
  HouseDeco(p, 3, 1, x - w * 0.05, y, w * 1.1, h);
}
void MatIcon(const Painter& p, double x, double y, double w, double h) {
  HouseDeco(p, 4, 1, x - w * 0.1, y + h * 0.22, w * 1.2, h * 0.56);
}

// The order is that of the tool buttons: the hose is second and the sign seventh, matching the
// button that has its own entry in DogHouseArt. Moving an entry changes which picture a button
// shows.
const Things kTools = {{nullptr, Bin},        {nullptr, HoseIcon}, {nullptr, YellowTowel},
                       {nullptr, HammerIcon}, {nullptr, RoofIcon}, {nullptr, WallIcon},
                       {nullptr, SignIcon},   {nullptr, MatIcon}};

// The rubbish lying about the house: a can, a banana peel, crumpled paper, an odd sock and an
// apple core.
void Rubbish(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  // Cases 1 to 4 are the can, peel, paper and sock; any other value draws the apple core, so an
  // unexpected number still gives a picture.
  switch (c.N(0)) {
    case 1:
      p.Shape(
          [&](cairo_t* k) {
            // The can is described upright round (0, 0) and then laid almost on its side. Its
            // label below must keep the same centre and angle or it would slide off the can.
            Turned(k, W / 2, H / 2, -70, [&](cairo_t* t) {
              RoundRect(t, -W * 0.2, -H * 0.44, W * 0.4, H * 0.88, W * 0.08);
            });
          },
          pal::kRed);
      p.Flat(
          [&](cairo_t* k) {
            Turned(k, W / 2, H / 2, -70,
                   [&](cairo_t* t) { RoundRect(t, -W * 0.2, -H * 0.1, W * 0.4, H * 0.16, 2); });
          },
          pal::kWhite, 0.9);
      break;
    case 2:
      p.Shape(
          [&](cairo_t* k) {
            cairo_move_to(k, W * 0.5, H * 0.12);
            cairo_curve_to(k, W * 0.2, H * 0.3, W * 0.06, H * 0.7, W * 0.12, H * 0.9);
            cairo_curve_to(k, W * 0.3, H * 0.7, W * 0.42, H * 0.6, W * 0.5, H * 0.6);
            cairo_curve_to(k, W * 0.58, H * 0.6, W * 0.7, H * 0.7, W * 0.88, H * 0.9);
            cairo_curve_to(k, W * 0.94, H * 0.7, W * 0.8, H * 0.3, W * 0.5, H * 0.12);
            cairo_close_path(k);
          },
          pal::kYellow);
      // The stalk spans 0.04 to 0.18 of the height, so it covers the point at 0.12 where the two
      // sides of the peel meet.
      p.Flat([&](cairo_t* k) { RoundRect(k, W * 0.45, H * 0.04, W * 0.1, H * 0.14, 3); },
             pal::kBrown);
      break;
    case 3:
      p.Shape([&](cairo_t* k) { Cloud(k, W / 2, H / 2, W * 0.86, H * 0.8); }, pal::kCream);
      p.Stroke(
          [&](cairo_t* k) {
            cairo_move_to(k, W * 0.3, H * 0.35);
            cairo_line_to(k, W * 0.5, H * 0.55);
            cairo_line_to(k, W * 0.68, H * 0.38);
            cairo_move_to(k, W * 0.4, H * 0.7);
            cairo_line_to(k, W * 0.6, H * 0.62);
          },
          pal::kGrey, 2.5);
      break;
    case 4:
      p.Shape(
          [&](cairo_t* k) {
            cairo_move_to(k, W * 0.3, H * 0.08);
            cairo_line_to(k, W * 0.56, H * 0.08);
            cairo_line_to(k, W * 0.56, H * 0.55);
            cairo_curve_to(k, W * 0.9, H * 0.55, W * 0.94, H * 0.92, W * 0.7, H * 0.92);
            cairo_line_to(k, W * 0.36, H * 0.92);
            cairo_curve_to(k, W * 0.26, H * 0.92, W * 0.3, H * 0.7, W * 0.3, H * 0.6);
            cairo_close_path(k);
          },
          pal::kSky);
      // Both stripes fit the sock's leg exactly, 0.3 to 0.56 of the width. They have to stay above
      // 0.55 of the height, where the right edge starts to curve out into the foot.
      p.Flat([&](cairo_t* k) { cairo_rectangle(k, W * 0.3, H * 0.2, W * 0.26, H * 0.08); },
             pal::kWhite);
      p.Flat([&](cairo_t* k) { cairo_rectangle(k, W * 0.3, H * 0.36, W * 0.26, H * 0.08); },
             pal::kRed);
      break;
    default:
      p.Shape(
          [&](cairo_t* k) {
            // The upper ellipse ends at 0.46 of the height and the lower one begins at 0.58; the
            // rounded bar from 0.3 to 0.74 bridges the gap to form the narrow core.
            Ellipse(k, W / 2, H * 0.3, W * 0.36, H * 0.16);
            Ellipse(k, W / 2, H * 0.74, W * 0.34, H * 0.16);
            RoundRect(k, W * 0.34, H * 0.3, W * 0.32, H * 0.44, W * 0.12);
          },
          Lighter(pal::kYellow, 0.5));
      p.Flat(
          [&](cairo_t* k) {
            Ellipse(k, W / 2, H * 0.16, W * 0.24, H * 0.1);
            Ellipse(k, W / 2, H * 0.84, W * 0.22, H * 0.1);
          },
          pal::kRed);
      p.Stroke(
          [&](cairo_t* k) {
            cairo_move_to(k, W / 2, H * 0.16);
            cairo_line_to(k, W * 0.54, H * 0.08);
          },
          pal::kBrown, 3);
      break;
  }
}

void HeldTool(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  // Held tools are numbered one lower than their place in kTools: DH_Tool1 is the hose, second in
  // the table, DH_Tool2 the towel and DH_Tool3 the hammer. They therefore have to be handled here,
  // before the kTools lookup at the end.
  if (c.Has("DH_Tool2")) return YellowTowel(p, 4, 4, W - 8, H - 8);
  if (c.Has("DH_Tool1")) {
    // A long hose coming in from the left edge, its nozzle at the right end where the water
    // leaves (the point the finger holds).
    const double mx = doghouse::kNozzle.x, my = H - doghouse::kNozzle.y;
    // my is the nozzle's height turned from a distance above the bottom edge into cairo's downward
    // y. The hose ends at mx - 90, inside the barrel, which spans mx - 120 to mx - 36, so the
    // nozzle drawn afterwards hides the cut end.
    auto hose = [&](cairo_t* k) {
      cairo_move_to(k, 24, H * 0.82);
      cairo_curve_to(k, W * 0.35, H * 0.98, W * 0.6, H * 0.7, mx - 150, my + 10);
      cairo_line_to(k, mx - 90, my);
    };
    // Three strokes of one path build the hose: green over ink leaves 3.5 pixels of outline on
    // each side, and the thin pale line down the middle is the shine.
    p.Stroke(hose, pal::kInk, 32);
    p.Stroke(hose, pal::kGreen, 25);
    p.Stroke(hose, Lighter(pal::kGreen, 0.4), 6, 0.8);
    Nozzle(p, mx, my, 120, 46);
    return;
  }
  // The second hammer picture passes -25, which turns Hammer's angle from -40 to -15 degrees, so
  // the two pictures together read as a blow.
  if (c.Has("DH_Tool3")) return Hammer(p, 0, 0, W, H, c.n.size() >= 2 ? -25 : 0);
  DrawThing(p, ThingAt(kTools, c.N(0)), 2, 2, W - 4, H - 4);
}

// Dog house decorations: roofs, walls, signs and doormats.
void HouseDeco(const Painter& p, int a, int j, double x, double y, double w, double h) {
  // Here a picks the part (1 roof, 2 wall, 3 sign, anything else the mat) and j the variant. j = 0
  // means nothing chosen yet: red for the roof, while the wall replaces it with bare wood.
  Rgb col = j == 0 ? pal::kRed : Cycle(j);
  if (a == 1) {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, x + w * 0.5, y + h * 0.04);
          cairo_line_to(k, x + w * 0.98, y + h * 0.8);
          cairo_curve_to(k, x + w, y + h * 0.96, x + w * 0.9, y + h * 0.96, x + w * 0.86,
                         y + h * 0.9);
          cairo_line_to(k, x + w * 0.14, y + h * 0.9);
          cairo_curve_to(k, x + w * 0.1, y + h * 0.96, x, y + h * 0.96, x + w * 0.02, y + h * 0.8);
          cairo_close_path(k);
        },
        col);
    p.Stroke(
        [&](cairo_t* k) {
          for (int i = 1; i < 4; ++i) {
            // half is the roof's half-width at height yy, so each line ends on the slanted edges.
            // The sides open from nothing at 0.04 h to 0.48 w at 0.8 h; for i = 3, yy lies at 0.67
            // h and half is 0.48 w * 0.63 / 0.76, about 0.4 w.
            double yy = y + h * (0.04 + 0.21 * i),
                   half = w * 0.48 * (yy - y - h * 0.04) / (h * 0.76);
            cairo_move_to(k, x + w / 2 - half, yy);
            cairo_line_to(k, x + w / 2 + half, yy);
          }
        },
        Darker(col, 0.25), 3);
  } else if (a == 2) {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, x + 4, y + h - 6);
          cairo_line_to(k, x + 4, y + h * 0.35);
          cairo_line_to(k, x + w / 2, y + 4);
          cairo_line_to(k, x + w - 4, y + h * 0.35);
          cairo_line_to(k, x + w - 4, y + h - 6);
          cairo_close_path(k);
        },
        // Bare wood before a paint is chosen: unlike every paint on offer.
        j == 0 ? pal::kFur : col);
    p.Stroke(
        [&](cairo_t* k) {
          // The planks stop under the gable, where the roof covers them.
          for (double xx = x + w * 0.12; xx < x + w - 10; xx += w * 0.12) {
            cairo_move_to(k, xx, y + h * 0.38);
            cairo_line_to(k, xx, y + h - 12);
          }
        },
        Darker(j == 0 ? pal::kYellow : col, 0.15), 2);
    // The doorway comes after the planks so that it hides those running through it. The arc from
    // kPi to 2 * kPi passes over the top, and its radius of 0.18 w makes it start and end exactly
    // on the door's sides at 0.32 w and 0.68 w.
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, x + w * 0.32, y + h - 8);
          cairo_line_to(k, x + w * 0.32, y + h * 0.68);
          cairo_arc(k, x + w / 2, y + h * 0.68, w * 0.18, kPi, 2 * kPi);
          cairo_line_to(k, x + w * 0.68, y + h - 8);
          cairo_close_path(k);
        },
        pal::kDark, false);
  } else if (a == 3) {
    p.Shape([&](cairo_t* k) { RoundRect(k, x + 6, y + 6, w - 12, h - 14, 16); }, pal::kBrown);
    p.Flat([&](cairo_t* k) { RoundRect(k, x + 14, y + 14, w - 28, h - 30, 10); }, pal::kCream);
    // Signs repeat after five: j = 1 gives index 0 and j = 6 gives 0 again. Adding 5 keeps the
    // index from going negative, so j = 0 gives 4. kSigns needs at least five entries.
    p.Emoji(kSigns[(j - 1 + 5) % 5], x + w / 2, y + h / 2 - 2, std::min(w, h) * 0.5);
  } else {
    p.Shape([&](cairo_t* k) { RoundRect(k, x + 4, y + 4, w - 8, h - 10, h * 0.3); }, col);
    p.Flat(
        [&](cairo_t* k) {
          // Both radii come from the height, so the dots stay round however wide the mat is; only
          // their spacing follows the width.
          for (int i = 0; i < 5; ++i)
            Ellipse(k, x + w * (0.15 + i * 0.175), y + h / 2 - 2, h * 0.14, h * 0.14);
        },
        pal::kWhite, 0.7);
  }
}

// Each test returns as soon as it has drawn, and names that none of them claims end in Fallback.
// Worn items fill their whole picture, while list thumbnails are drawn over a card and inset so
// that its edge stays visible.
void DogHouse(const Ctx& c) {
  if (c.Has("DH_UseItem")) return HouseDeco(c.p, c.N(0), c.N(1), 0, 0, c.W(), c.H());
  if (c.Has("DH_DecorateThumb")) {
    Card(c, Cycle(c.N(1)));
    return HouseDeco(c.p, c.N(0), c.N(1), 10, 5, c.W() - 20, c.H() - 12);
  }
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  if (c.Has("HouseVel")) {
    // A broken board nailed crookedly over the roof. Each repair spot holds a nail; the hammer
    // pulls one out at each, the board swings looser, and then it drops off.
    const int stage = c.N(0);
    const eng::Vec2 nail1 = {88, 84}, nail2 = {83, 147};  // the two repair spots in this picture
    // The tilt grows as nails go: 8 degrees with both, 18 with the lower one alone, 28 with none.
    const double tilt = stage == 1 ? 8 : stage == 2 ? 18 : 28;
    auto board = [&](cairo_t* k) {
      // The board's own coordinates have their origin at nail2, the lower nail, so it pivots there
      // and still hangs on that nail at stage 2. At 8 degrees nail1 falls near (-4, -63) on the
      // board, well inside its outline; moving either nail means checking this again.
      Turned(k, nail2.x, nail2.y, tilt, [&](cairo_t* t) {
        const double pts[][2] = {{-12, 12},  {-24, -2},  {-24, -112}, {-8, -120}, {3, -106},
                                 {14, -122}, {24, -114}, {24, -2},    {12, 12}};
        cairo_move_to(t, pts[0][0], pts[0][1]);
        for (const auto& q : pts) cairo_line_to(t, q[0], q[1]);
        cairo_close_path(t);
      });
    };
    p.Shape(board, pal::kFurDark);
    p.Stroke(
        [&](cairo_t* k) {
          // The grain and crack use the same pivot and tilt as the outline, so they turn with the
          // board.
          Turned(k, nail2.x, nail2.y, tilt, [&](cairo_t* t) {
            cairo_move_to(t, -11, 0);
            cairo_line_to(t, -11, -100);
            cairo_move_to(t, 10, 0);
            cairo_line_to(t, 10, -92);
            cairo_move_to(t, -22, -40);
            cairo_line_to(t, -5, -50);
            cairo_line_to(t, 3, -43);
            cairo_line_to(t, 22, -55);
          });
        },
        Darker(pal::kFurDark, 0.35), 3);
    auto nailHead = [&](eng::Vec2 at) {
      p.Shape([&](cairo_t* k) { Ellipse(k, at.x, at.y, 8, 8); }, pal::kGrey);
    };
    // Nail heads go on last to lie on top of the board: two at stage 1, only the lower at stage 2,
    // none after that.
    if (stage == 1) nailHead(nail1);
    if (stage <= 2) nailHead(nail2);
    return;
  }
  if (c.Has("DustbinBack") || c.Has("DustbinFront")) {
    bool front = c.Has("Front");
    if (!front) {
      // The back picture holds only the dark opening, centred at 0.2 of the height, and the
      // front's top edge lies at the same fraction. Stacked, the front covers the lower half of
      // the opening and rubbish can pass between them, so move both values together.
      p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.2, W / 2 - 8, H * 0.1); }, pal::kDark);
    } else {
      p.Shape(
          [&](cairo_t* k) {
            cairo_move_to(k, 10, H * 0.2);
            cairo_line_to(k, W - 10, H * 0.2);
            cairo_line_to(k, W - 24, H - 6);
            cairo_line_to(k, 24, H - 6);
            cairo_close_path(k);
          },
          pal::kGreen);
      p.Emoji("♻️", W / 2, H * 0.6, W * 0.35);
    }
    return;
  }
  if (c.Has("DustbinItem")) return Rubbish(c);
  if (c.Has("TowelDirt")) return Dirt(c);
  if (c.Has("Tree")) {
    p.Shape([&](cairo_t* k) { RoundRect(k, W * 0.42, H * 0.5, W * 0.16, H * 0.5, 12); },
            pal::kBrown);
    auto crown = [&](cairo_t* k) {
      Ellipse(k, W / 2, H * 0.3, W * 0.45, H * 0.26);
      Ellipse(k, W * 0.3, H * 0.45, W * 0.25, H * 0.14);
      Ellipse(k, W * 0.7, H * 0.45, W * 0.25, H * 0.14);
    };
    // Inking all three ellipses before filling them gives the crown one outline: the green covers
    // the inner half of the double-width stroke and the ink where the ellipses overlap, leaving
    // one line width round the outside.
    p.Stroke(crown, pal::kInk, p.line() * 2);
    p.Shape(crown, pal::kGreen, false, false);
    for (int i = 0; i < 4; ++i) p.Emoji("🍎", W * (0.3 + 0.14 * i), H * (0.25 + 0.08 * (i % 2)), 30);
    return;
  }
  if (c.Has("WaterSplash")) return WaterDrop(c);
  Fallback(c);
}

}  // namespace

// Entries run from specific to general. The last pattern also matches every name the others do, so
// a new picture with its own function belongs above it.
ArtTable DogHouseArt() {
  return {
      {"DH_BG1", [](const Ctx& c) { Background(c, kGarden); }},
      {"DH_BG2", [](const Ctx& c) { Background(c, kSkyPlace); }},
      {"DH_Btn[0-9]+", ButtonPlate},
      // Button 7 chosen: the whole button, its lit plate with the sign on it.
      {"DH_MainIcon7_1",
       [](const Ctx& c) {
         Plate(c, SceneColour(c.stem), true);
         // SignIcon widens its box by a tenth, so the sign spans 0.17 to 0.83 of the button's
         // width and stays centred.
         SignIcon(c.p, c.W() * 0.2, c.H() * 0.2, c.W() * 0.6, c.H() * 0.6);
       }},
      {"DH_MainIcon[0-9]+", [](const Ctx& c) { ToolIcon(c, kTools); }},
      {"DH_Tool[0-9_]*", HeldTool},
      {"DH_.*", DogHouse},
  };
}

}  // namespace biscuit::assets

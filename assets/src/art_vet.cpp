// The vet check-up: seated puppy, treatment tools, thorns, nails, bandages and medicine.
#include <cmath>

#include "activities/vet/vet_tables.h"
#include "art.h"

namespace biscuit::assets {
namespace {

using eng::Vec2;
using vet::kNailPopupAt;
using vet::kNails;

// This name, like kTools, Capsule, Scanner, Syringe and HeldTool below, also exists in
// art_surgery.cpp with different contents. The unnamed namespace keeps the two sets apart, so the
// files must stay separate translation units.
const Place kPlace = {
    "CV_BG", {0.78, 0.95, 0.86}, {0.95, 0.92, 0.85}, 1, {"🩺", "🪴", "🧸", "💊", "❤️"}};

// The two arms are mirror images, with k giving the side. The last point multiplies k by zero, so
// both arms share the middle line at the left end and part towards the right. In a box 100 high
// the lower arm runs from 50 to 58 at the tip and from 66 to 80 at the far end. HeldTool relies on
// the tips being at about 5% of the width.
void Tweezers(const Painter& p, double x, double y, double w, double h) {
  for (int k : {-1, 1})
    p.Shape(
        [&](cairo_t* cr) {
          cairo_move_to(cr, x + w * 0.05, y + h * 0.5 + k * h * 0.08);
          cairo_line_to(cr, x + w * 0.95, y + h * 0.5 + k * h * 0.3);
          cairo_line_to(cr, x + w * 0.95, y + h * 0.5 + k * h * 0.16);
          cairo_line_to(cr, x + w * 0.05, y + h * 0.5 + k * h * 0.0);
          cairo_close_path(cr);
        },
        pal::kGrey);
}

// A thorn: a green spike (the tweezers hold one at their tips too).
void Thorn(const Painter& p, double x, double y, double w, double h) {
  // The sharp end is at the upper right and the short edge at the lower left. HeldTool draws the
  // same shape between the tweezer tips.
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.08, y + h * 0.7);
        cairo_line_to(k, x + w * 0.92, y + h * 0.2);
        cairo_line_to(k, x + w * 0.2, y + h * 0.92);
        cairo_close_path(k);
      },
      pal::kGreen);
}

// A hand scanner: a rounded body with a screen showing a paw, and a grip.
void Scanner(const Painter& p, double x, double y, double w, double h) {
  // The grip goes first because its top, at 0.55 of the height, lies under the body, which reaches
  // down to 0.62. Drawn later, it would cut across the body's lower edge.
  p.Shape([&](cairo_t* k) { RoundRect(k, x + w * 0.3, y + h * 0.55, w * 0.3, h * 0.42, w * 0.1); },
          pal::kBlue);
  p.Shape(
      [&](cairo_t* k) { RoundRect(k, x + w * 0.04, y + h * 0.06, w * 0.92, h * 0.56, h * 0.16); },
      pal::kSky);
  p.Shape(
      [&](cairo_t* k) { RoundRect(k, x + w * 0.16, y + h * 0.14, w * 0.68, h * 0.38, h * 0.1); },
      pal::kMint, false);
  // The paw is sized from the shorter side, so it keeps its proportions in a box that is not
  // square. In a 100 by 100 box r is 7: the toes sit at x 39.5, 50 and 60.5, with the middle one
  // 3.5 higher than its neighbours.
  double cx = x + w * 0.5, cy = y + h * 0.35, r = std::min(w, h) * 0.07;
  p.Flat([&](cairo_t* k) { Ellipse(k, cx, cy + r * 0.9, r * 1.5, r * 1.2); }, pal::kInk, 0.8);
  for (int i = -1; i <= 1; ++i)
    p.Flat(
        [&](cairo_t* k) {
          Ellipse(k, cx + i * r * 1.5, cy - r * (i == 0 ? 1.3 : 0.8), r * 0.6, r * 0.7);
        },
        pal::kInk, 0.8);
  p.Flat([&](cairo_t* k) { Ellipse(k, x + w * 0.45, y + h * 0.8, w * 0.04, w * 0.04); }, pal::kRed);
}

// A spray bottle with a trigger head, its nozzle to the left.
void SprayBottle(const Painter& p, double x, double y, double w, double h) {
  // The parts overlap slightly and are painted from the body up: the neck covers the body's top
  // edge, the head covers the top of the trigger, and the nozzle covers the head's left end.
  // Changing the order would show seams.
  p.Shape(
      [&](cairo_t* k) { RoundRect(k, x + w * 0.22, y + h * 0.36, w * 0.56, h * 0.62, w * 0.16); },
      pal::kMint);
  p.Flat(
      [&](cairo_t* k) { RoundRect(k, x + w * 0.32, y + h * 0.56, w * 0.36, h * 0.22, w * 0.06); },
      pal::kWhite, 0.9);
  // The cross is centred on the label, at 0.5 of the width and 0.67 of the height. The minimum
  // line width keeps it visible at thumbnail size.
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.43, y + h * 0.67);
        cairo_line_to(k, x + w * 0.57, y + h * 0.67);
        cairo_move_to(k, x + w * 0.5, y + h * 0.6);
        cairo_line_to(k, x + w * 0.5, y + h * 0.74);
      },
      pal::kRed, std::max(2.0, w * 0.05));
  p.Shape([&](cairo_t* k) { RoundRect(k, x + w * 0.38, y + h * 0.22, w * 0.26, h * 0.16, 4); },
          pal::kWhite);
  p.Shape([&](cairo_t* k) { RoundRect(k, x + w * 0.26, y + h * 0.18, w * 0.12, h * 0.16, 4); },
          pal::kBlue);
  p.Shape(
      [&](cairo_t* k) { RoundRect(k, x + w * 0.3, y + h * 0.06, w * 0.52, h * 0.16, h * 0.05); },
      pal::kBlue);
  p.Shape([&](cairo_t* k) { RoundRect(k, x + w * 0.08, y + h * 0.09, w * 0.26, h * 0.09, 3); },
          pal::kBlue);
}

// A sticking plaster: a rounded strip with a pad in the middle.
void Bandage(const Painter& p, double x, double y, double w, double h, Rgb col) {
  // The second limit keeps the strip longer than it is high even in a tall box: at 100 by 200 the
  // height is min(110, 42) = 42. The pad and the holes are measured from this height and from the
  // box's middle, so they stay on the strip.
  double bh = std::min(h * 0.55, w * 0.42);
  p.Shape([&](cairo_t* k) { RoundRect(k, x + 2, y + (h - bh) / 2, w - 4, bh, bh / 2); },
          Lighter(col, 0.3));
  p.Shape(
      [&](cairo_t* k) {
        RoundRect(k, x + w * 0.34, y + (h - bh) / 2 + bh * 0.15, w * 0.32, bh * 0.7, bh * 0.12);
      },
      pal::kCream, false);
  // The four holes lie at 0.19 and 0.81 of the width, clear of the pad, which spans 0.34 to 0.66.
  for (int i : {-1, 1})
    for (int j : {-1, 1})
      p.Flat(
          [&](cairo_t* k) {
            Ellipse(k, x + w * (0.5 + i * 0.31), y + h / 2 + j * bh * 0.16, bh * 0.06, bh * 0.06);
          },
          Darker(col, 0.2), 0.6);
}
// Moving the origin to the box's centre makes the turn pivot there, which is why the plaster's own
// box starts at negative coordinates and is centred on zero. The restore matters because the
// painter's cairo context is shared with whatever is drawn next.
void BandageIcon(const Painter& p, double x, double y, double w, double h) {
  cairo_save(p.cr());
  cairo_translate(p.cr(), x + w / 2, y + h / 2);
  cairo_rotate(p.cr(), -kPi / 4);
  Bandage(p, -w * 0.55, -h * 0.3, w * 1.1, h * 0.6, pal::kOrange);
  cairo_restore(p.cr());
}

// A thermometer: a white tube with a red bulb.
void Thermometer(const Painter& p, double x, double y, double w, double h) {
  // The bulb's centre is placed so that its lowest point stays 2 units above the box's bottom
  // edge. In a 100 by 100 box it spans 58 to 98, and the red column, from 35 to 85, runs into it.
  // The bulb is painted after the tube and the column to hide their lower ends.
  double tw = w * 0.24, bulb = w * 0.2;
  p.Shape([&](cairo_t* k) { RoundRect(k, x + (w - tw) / 2, y + 2, tw, h * 0.78, tw / 2); },
          pal::kWhite);
  p.Flat(
      [&](cairo_t* k) {
        RoundRect(k, x + w / 2 - tw * 0.2, y + h * 0.35, tw * 0.4, h * 0.5, tw * 0.2);
      },
      pal::kRed);
  p.Shape([&](cairo_t* k) { Ellipse(k, x + w / 2, y + h - bulb - 2, bulb, bulb); }, pal::kRed);
  // The marks sit at 0.15, 0.25, 0.35 and 0.45 of the height and reach inwards from the tube's
  // right edge.
  for (int i = 0; i < 4; ++i)
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, x + (w + tw) / 2 - tw * 0.3, y + h * (0.15 + 0.1 * i));
          cairo_line_to(k, x + (w + tw) / 2, y + h * (0.15 + 0.1 * i));
        },
        pal::kInk, 1.5);
}

// A stethoscope: ear pieces, a curved tube and a round chest piece.
void Stethoscope(const Painter& p, double x, double y, double w, double h) {
  // One path is stroked twice, wide in ink and then narrower in blue, so the ink left showing
  // forms the outline. At a width of 100 the strokes are 9 and 5, leaving 2 on each side. Sharing
  // the lambda keeps both strokes on the same line.
  auto tube = [&](cairo_t* k) {
    cairo_move_to(k, x + w * 0.22, y + h * 0.1);
    cairo_curve_to(k, x + w * 0.15, y + h * 0.6, x + w * 0.45, y + h * 0.75, x + w * 0.5,
                   y + h * 0.5);
    cairo_move_to(k, x + w * 0.62, y + h * 0.1);
    cairo_curve_to(k, x + w * 0.7, y + h * 0.6, x + w * 0.45, y + h * 0.75, x + w * 0.5,
                   y + h * 0.5);
    cairo_move_to(k, x + w * 0.46, y + h * 0.66);
    cairo_curve_to(k, x + w * 0.5, y + h * 0.95, x + w * 0.8, y + h * 0.95, x + w * 0.78,
                   y + h * 0.7);
  };
  p.Stroke(tube, pal::kInk, std::max(4.0, w * 0.09));
  p.Stroke(tube, pal::kBlue, std::max(2.0, w * 0.05));
  for (double ex : {0.22, 0.62})
    p.Shape([&](cairo_t* k) { Ellipse(k, x + w * ex, y + h * 0.1, w * 0.06, w * 0.06); },
            pal::kGrey);
  // The chest piece is painted after the tube so that it covers the tube's open end.
  p.Shape([&](cairo_t* k) { Ellipse(k, x + w * 0.78, y + h * 0.62, w * 0.15, w * 0.15); },
          pal::kGrey);
  p.Shape([&](cairo_t* k) { Ellipse(k, x + w * 0.78, y + h * 0.62, w * 0.08, w * 0.08); },
          pal::kWhite, false);
}

// A capsule, lying aslant: two coloured halves.
void Capsule(const Painter& p, double x, double y, double w, double h, Rgb a, Rgb b) {
  // Length comes from the diagonal and thickness from the shorter side, so a 100 by 100 box gives
  // about 88 by 36. The whole pill is painted in the first colour, then the half right of the
  // origin is painted over in the second. After the turn that half is at the upper right.
  cairo_t* cr = p.cr();
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_rotate(cr, -kPi / 4);
  double L = std::hypot(w, h) * 0.62, T = std::min(w, h) * 0.36;
  p.Shape([&](cairo_t* k) { RoundRect(k, -L / 2, -T / 2, L, T, T / 2); }, a);
  p.Shape([&](cairo_t* k) { RoundRect(k, 0, -T / 2, L / 2, T, T / 2); }, b, false);
  cairo_restore(cr);
}
void MedicineIcon(const Painter& p, double x, double y, double w, double h) {
  Capsule(p, x, y, w, h, pal::kRed, pal::kYellow);
}

// A syringe: a clear barrel with liquid, a plunger and a needle.
void Syringe(const Painter& p, double x, double y, double w, double h) {
  // Along the turned x axis the needle points to the upper right and the plunger to the lower
  // left. The plunger's rod is painted after the barrel and overlaps its end by 0.02 of the
  // length, so no gap shows between them.
  cairo_t* cr = p.cr();
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_rotate(cr, -kPi / 4);
  double L = std::hypot(w, h) * 0.7, T = std::min(w, h) * 0.24;
  p.Shape([&](cairo_t* k) { cairo_rectangle(k, L * 0.3, -T * 0.08, L * 0.22, T * 0.16); },
          pal::kGrey);
  p.Shape([&](cairo_t* k) { RoundRect(k, -L * 0.3, -T / 2, L * 0.6, T, T * 0.2); }, pal::kWhite);
  p.Flat([&](cairo_t* k) { RoundRect(k, -L * 0.05, -T * 0.32, L * 0.33, T * 0.64, T * 0.15); },
         pal::kSky, 0.9);
  p.Shape([&](cairo_t* k) { RoundRect(k, -L * 0.5, -T * 0.1, L * 0.22, T * 0.2, 2); }, pal::kGrey);
  p.Shape([&](cairo_t* k) { RoundRect(k, -L * 0.53, -T * 0.55, T * 0.3, T * 1.1, 3); }, pal::kBlue);
  cairo_restore(cr);
}

// Row order is part of the contract: HeldTool looks a tool up by the number in its name, with
// tweezers first for CV_UseTool1 and the syringe tenth for CV_UseTool10. Moving a row would give a
// tool the wrong picture.
const Things kTools = {{nullptr, Tweezers},    {nullptr, SkyTowel},    {nullptr, NarrowDropper},
                       {nullptr, Scanner},     {nullptr, SprayBottle}, {nullptr, BandageIcon},
                       {nullptr, Thermometer}, {nullptr, Stethoscope}, {nullptr, MedicineIcon},
                       {nullptr, Syringe}};

// The five medicines: a pill bottle, a syrup bottle, a capsule, a dropper bottle and a tablet
// strip, each its own colour.
void Medicine(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  // The number in the name picks both the shape and the colour. Numbers 1 and 4 share a body,
  // label and cross and differ only above the shoulder. Any number outside 1 to 4 gets the tablet
  // strip.
  int j = c.N(0);
  Rgb col = Cycle(j + 1);
  switch (j) {
    case 1:  // pill bottle with a white cap and a label
    case 4:  // dropper bottle: a narrow neck and a rubber bulb
      p.Shape([&](cairo_t* k) { RoundRect(k, W * 0.16, H * 0.3, W * 0.68, H * 0.58, W * 0.16); },
              col);
      p.Flat([&](cairo_t* k) { RoundRect(k, W * 0.26, H * 0.46, W * 0.48, H * 0.26, 5); },
             pal::kWhite, 0.95);
      p.Stroke(
          [&](cairo_t* k) {
            cairo_move_to(k, W * 0.4, H * 0.59);
            cairo_line_to(k, W * 0.6, H * 0.59);
            cairo_move_to(k, W * 0.5, H * 0.51);
            cairo_line_to(k, W * 0.5, H * 0.67);
          },
          pal::kRed, 3);
      if (j == 1) {
        p.Shape([&](cairo_t* k) { RoundRect(k, W * 0.12, H * 0.08, W * 0.76, H * 0.26, 7); },
                pal::kWhite);
      } else {
        p.Shape([&](cairo_t* k) { RoundRect(k, W * 0.36, H * 0.2, W * 0.28, H * 0.14, 3); },
                pal::kWhite);
        p.Shape([&](cairo_t* k) { Ellipse(k, W * 0.5, H * 0.17, W * 0.15, H * 0.1); }, pal::kDark);
      }
      return;
    case 2:  // syrup bottle: round belly, long neck, cork
      // The neck reaches down to 0.44 of the height while the belly starts at 0.35, so the belly,
      // painted next, hides the join. The cork then covers the neck's top in the same way.
      p.Shape([&](cairo_t* k) { RoundRect(k, W * 0.38, H * 0.14, W * 0.24, H * 0.3, 4); },
              Lighter(col, 0.2));
      p.Shape([&](cairo_t* k) { Ellipse(k, W * 0.5, H * 0.62, W * 0.36, H * 0.27); }, col);
      p.Flat([&](cairo_t* k) { Ellipse(k, W * 0.5, H * 0.64, W * 0.2, H * 0.13); }, pal::kWhite,
             0.9);
      p.Shape([&](cairo_t* k) { RoundRect(k, W * 0.36, H * 0.04, W * 0.28, H * 0.13, 3); },
              pal::kBrown);
      return;
    case 3:
      Capsule(p, 2, 2, W - 4, H - 4, pal::kSky, pal::kWhite);
      return;
    default: {  // a strip of tablets
      p.Shape([&](cairo_t* k) { RoundRect(k, W * 0.12, H * 0.06, W * 0.76, H * 0.82, 8); },
              Lighter(pal::kGrey, 0.3));
      // Two columns by three rows. Both radii are taken from the width, which keeps the tablets
      // round in a box that is not square.
      for (int r = 0; r < 3; ++r)
        for (int q = 0; q < 2; ++q)
          p.Shape(
              [&](cairo_t* k) {
                Ellipse(k, W * (0.34 + 0.32 * q), H * (0.2 + 0.26 * r), W * 0.1, W * 0.1);
              },
              col, false);
      return;
    }
  }
}

// Longer names must be tested before the shorter names they contain: CV_UseTool10 before
// CV_UseTool1, and CV_UseTool7_ before CV_UseTool7. Otherwise a syringe part would be drawn as
// tweezers, or a gauge as a thermometer. A second number in the name picks a part or a state of
// the tool.
void HeldTool(const Ctx& c) {
  const Painter& p = c.p;
  if (c.Has("CV_UseTool10")) {  // syringe parts: the needle on the left, pushed from the right
    // A name with a single number is the barrel with its needle and flange. With a second number,
    // 1 is the plain pink fill and anything else is the plunger's rod and head.
    if (c.n.size() == 1) {
      p.Shape([&](cairo_t* k) { cairo_rectangle(k, 5, c.H() / 2 - 3, 37, 6); }, pal::kGrey);
      p.Shape([&](cairo_t* k) { RoundRect(k, 40, 8, c.W() - 84, c.H() - 16, 8); }, pal::kWhite,
              true, true, 0.85);
      p.Shape([&](cairo_t* k) { RoundRect(k, c.W() - 48, 3, 10, c.H() - 8, 4); }, pal::kSky);
    } else if (c.N(1) == 1) {
      p.Shape([&](cairo_t* k) { RoundRect(k, 2, 2, c.W() - 4, c.H() - 4, 6); }, pal::kPink, false,
              false);
    } else {
      p.Shape([&](cairo_t* k) { RoundRect(k, 2, c.H() / 2 - 5, c.W() - 24, 10, 4); }, pal::kGrey);
      p.Shape([&](cairo_t* k) { RoundRect(k, c.W() - 22, 2, 20, c.H() - 4, 6); }, pal::kSky);
    }
    return;
  }
  if (c.Has("CV_UseTool7_")) {  // gauge background and fill
    bool fill = c.N(1) == 2;
    // A second number of 2 gives the red fill and any other the white background. Both use the
    // same rounded shape, so they line up when their pictures are the same size.
    p.Shape([&](cairo_t* k) { RoundRect(k, 1, 1, c.W() - 2, c.H() - 2, c.H() / 2); },
            fill ? pal::kRed : pal::kWhite, false, !fill);
    return;
  }
  if (c.Has("CV_UseTool7")) {  // thermometer
    // The bulb is painted over the tube's left end, and the red column over the bulb, so bulb and
    // column read as one body of liquid.
    p.Shape([&](cairo_t* k) { RoundRect(k, 30, c.H() / 2 - 12, c.W() - 36, 24, 12); }, pal::kWhite);
    p.Shape([&](cairo_t* k) { Ellipse(k, 24, c.H() / 2, 20, 20); }, pal::kRed);
    p.Flat([&](cairo_t* k) { RoundRect(k, 30, c.H() / 2 - 5, c.W() * 0.4, 10, 5); }, pal::kRed);
    return;
  }
  if (c.Has("CV_UseTool8")) {  // stethoscope: long tube and chest piece
    // This curve and the next must stay identical, as the 16 wide ink stroke shows as a 3 unit
    // outline round the 10 wide blue one. The chest piece then covers the left end.
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, 60, c.H() * 0.5);
          cairo_curve_to(k, c.W() * 0.3, c.H() * 0.05, c.W() * 0.6, c.H() * 0.95, c.W() - 40,
                         c.H() * 0.5);
        },
        pal::kInk, 16);
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, 60, c.H() * 0.5);
          cairo_curve_to(k, c.W() * 0.3, c.H() * 0.05, c.W() * 0.6, c.H() * 0.95, c.W() - 40,
                         c.H() * 0.5);
        },
        pal::kBlue, 10);
    p.Shape([&](cairo_t* k) { Ellipse(k, 50, c.H() * 0.5, 44, 44); }, pal::kGrey);
    p.Shape([&](cairo_t* k) { Ellipse(k, 50, c.H() * 0.5, 28, 28); }, pal::kWhite);
    return;
  }
  if (c.Has("CV_UseTool3")) {
    // The tip sits a little left of the middle, over the drops it lets fall.
    double squeeze = c.n.size() >= 2 ? c.N(1) * 0.06 : 0;
    // Squeezing narrows the dropper without moving its centre, because the left edge moves in by
    // half of what the width loses. With a second number of 2 the left edge goes from 0.10 to 0.16
    // and the width from 0.50 to 0.38, and the centre stays at 0.35.
    Dropper(p, c.W() * (0.1 + squeeze / 2), 0, c.W() * (0.5 - squeeze), c.H());
    return;
  }
  if (c.Has("CV_UseTool1")) {
    // Held aslant, the tips low on the left where they pick; a plucked thing between them.
    cairo_t* cr = p.cr();
    cairo_save(cr);
    // With y pointing down, a negative angle lifts the right end and lowers the left, where the
    // tips are. The plucked thing is drawn before the restore, so it tilts with the tweezers.
    cairo_translate(cr, c.W() / 2, c.H() / 2);
    cairo_rotate(cr, -0.38);
    double w = c.W() * 0.86, h = c.H() * 0.7;
    Tweezers(p, -w / 2, -h / 2, w, h);
    if (c.n.size() >= 2) {
      // The plucked thing is sized from the picture's height and centred just inside the tips. A
      // second number of 1 is a thorn, any other a brown speck.
      double s = c.H() * 0.36, tx = -w / 2 + w * 0.06;
      if (c.N(1) == 1)
        Thorn(p, tx - s * 0.6, -s / 2, s * 1.2, s);
      else
        p.Flat([&](cairo_t* k) { Ellipse(k, tx, 0, s * 0.5, s * 0.4); }, pal::kBrown, 0.95);
    }
    cairo_restore(cr);
    return;
  }
  if (c.Has("CV_UseTool5")) {
    SprayBottle(p, 0, c.H() * 0.08, c.W(), c.H() * 0.86);
    if (c.n.size() >= 2)
      p.Flat(
          [&](cairo_t* k) {
            // The drops run from 0.15 to 0.75 of the width, every second one 6 units lower.
            for (int q = 0; q < 6; ++q)
              Ellipse(k, c.W() * (0.15 + 0.12 * q), c.H() * 0.08 + (q % 2) * 6, 4, 4);
          },
          pal::kSky);
    return;
  }
  if (c.Has("CV_UseTool2")) {
    Towel(p, 4, 4, c.W() - 8, c.H() - 8, pal::kSky);
    return;
  }
  // Tools 4, 6 and 9 have no branch above, so they are held as the same drawing kTools lists for
  // them, with a margin of 2.
  DrawThing(p, ThingAt(kTools, c.N(0)), 2, 2, c.W() - 4, c.H() - 4);
}

// Tests run from top to bottom and the first match returns. Some compare the whole name, while Has
// accepts a part of it, so a new name containing an earlier fragment needs its test placed above
// that one.
void Vet(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  const std::string& s = c.stem;
  // These three names are separate layers of the same seated puppy, chosen by the part argument.
  if (s == "CV_Charecter") return SeatedPart(c, Part::kBody);
  if (s == "CV_WhitePart") return SeatedPart(c, Part::kWhites);
  if (s == "CV_EyeBall") return SeatedPart(c, Part::kPupils);
  if (s == "CV_RedEye") {
    p.Flat([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 2, H / 2 - 2); }, pal::kRed, 0.55);
    return;
  }
  if (s == "CV_RedHead") {
    p.Flat([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 2, H / 2 - 2); }, pal::kRed, 0.4);
    return;
  }
  if (s == "CV_Fiver") {
    p.Stroke(
        [&](cairo_t* k) {
          for (int i = 0; i < 3; ++i) {
            // The lines stand at 0.3, 0.5 and 0.7 of the width. Their control points lean 6 units
            // right and then left, which bends each into an S.
            double x = W * (0.3 + 0.2 * i);
            cairo_move_to(k, x, H * 0.12);
            cairo_curve_to(k, x + 6, H * 0.2, x - 6, H * 0.28, x, H * 0.38);
          }
        },
        pal::kRed, 4);
    p.Emoji("💦", W * 0.9, H * 0.25, H * 0.4);
    return;
  }
  if (s == "CV_RedDot") {
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 4, H / 2 - 4); }, pal::kRed, false);
    return;
  }
  if (s == "CV_Thron") return Thorn(p, 0, 0, W, H);
  if (c.Has("PluckerDirt")) return Dirt(c);
  if (c.Has("TowelDirt")) return Dirt(c);
  if (s == "CV_Heart") {
    p.Shape([&](cairo_t* k) { Heart(k, W / 2, H * 0.55, W * 0.48); }, pal::kRed);
    return;
  }
  if (s == "CV_EyeDrop") return WaterDrop(c);
  if (s == "CV_Spray") {
    // The remainders scatter the drops without a random source, so the picture is the same on
    // every run. Dividing by the modulus brings each value into 0 to 1, and the 9 unit inset keeps
    // drops of radius 5 inside the picture. Drop 3, for example, lands at about 0.34 across and
    // 0.24 down.
    for (int i = 0; i < 12; ++i)
      p.Flat(
          [&](cairo_t* k) {
            Ellipse(k, (W - 18) * std::fmod(0.1 + i * 0.37, 0.9) / 0.9 + 9,
                    (H - 18) * std::fmod(0.2 + i * 0.53, 0.8) / 0.8 + 9, 5, 5);
          },
          pal::kSky, 0.7);
    return;
  }
  if (s == "CV_ThronPlate") {
    p.Shape([&](cairo_t* k) { RoundRect(k, 6, H * 0.3, W - 12, H * 0.55, H * 0.25); }, pal::kGrey);
    return;
  }
  if (s == "CV_TowelThumb") return Towel(p, 4, 4, W - 8, H - 8, pal::kSky);
  if (c.Has("BandageThumb")) {
    Bandage(p, 2, 0, W - 4, H - 4, Cycle(c.N(0)));
    // Signs repeat after five: plaster 1 takes entry 0 and plaster 6 takes it again. Numbers must
    // start at 1, since 0 would give a negative index. The 2 unit lift matches the middle of the
    // plaster's box, which is 4 shorter than the picture.
    p.Emoji(kSigns[(c.N(0) - 1) % 5], W * 0.5, H / 2 - 2, H * 0.3);
    return;
  }
  if (c.Has("Medicen")) return Medicine(c);
  // The cutter, the cut-off piece and the popup also have CV_Nail in their names, so they are
  // excluded here and reach their own branches below.
  if (c.Has("CV_Nail") && !c.Has("Cutter") && !c.Has("CurPart") && !c.Has("Popup")) {
    // The nails grow down out of the toes; a clipped one is short.
    bool clipped = c.N(1) == 2;
    p.Shape(
        [&](cairo_t* k) {
          // In a picture 100 high a full nail ends at 88 and a clipped one at 50. The root stays
          // at 6 in both, so swapping the pictures does not shift the nail.
          double tip = clipped ? H * 0.5 : H * 0.88;
          cairo_move_to(k, W * 0.2, 6);
          cairo_line_to(k, W * 0.8, 6);
          cairo_curve_to(k, W * 0.8, tip - 12, W * 0.56, tip, W * 0.5, tip);
          cairo_curve_to(k, W * 0.44, tip, W * 0.2, tip - 12, W * 0.2, 6);
          cairo_close_path(k);
        },
        pal::kCream);
    return;
  }
  if (s == "CV_NailCurPart") {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, 4, 4);
          cairo_line_to(k, W - 4, 4);
          cairo_line_to(k, W / 2, H - 4);
          cairo_close_path(k);
        },
        pal::kCream);
    return;
  }
  if (c.Has("NailCutter")) {
    // Two levers from the grip on the left to the jaws on the right; closed, they meet.
    bool closed = c.N(0) == 2;
    // The jaw point is shared by both states. Only the upper lever's grip end depends on closed:
    // at a height of 100 its lower corner drops from 16 to 42.
    double jx = W * 0.9, jy = H * 0.65;
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, 6, H * 0.72);
          cairo_line_to(k, jx, jy + 4);
          cairo_line_to(k, jx, jy + 16);
          cairo_line_to(k, 10, H * 0.9);
          cairo_close_path(k);
        },
        pal::kGrey);
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, 8, closed ? H * 0.42 : H * 0.16);
          cairo_line_to(k, jx, jy - 4);
          cairo_line_to(k, jx, jy - 16);
          cairo_line_to(k, 4, closed ? H * 0.28 : H * 0.06);
          cairo_close_path(k);
        },
        pal::kGrey);
    p.Shape([&](cairo_t* k) { RoundRect(k, 4, H * 0.7, W * 0.42, H * 0.22, H * 0.1); }, pal::kPink);
    p.Shape([&](cairo_t* k) { Ellipse(k, W * 0.66, jy, 7, 7); }, pal::kWhite);
    return;
  }
  if (s == "CV_NailPopup") {
    Panel(c, pal::kMint);
    // The paw seen from below: fur, four toes above the nails (their places in the popup), a
    // big pad; the popup is centred on kNailPopupAt.
    Vec2 origin{kNailPopupAt.x - float(W) / 2, kNailPopupAt.y - float(H) / 2};
    auto at = [&](Vec2 v) { return Vec2{v.x - origin.x, float(H) - (v.y - origin.y)}; };
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.42, W * 0.38, H * 0.34); }, pal::kFur);
    for (int t = 1; t <= 4; ++t) {
      // The offset is added before the flip, so plus 52 puts the toe above its nail on screen.
      // Entries 1 to 4 of kNails are read, so the table needs at least five elements.
      Vec2 toe = at(kNails[size_t(t)] + Vec2{0, 52});
      p.Shape([&](cairo_t* k) { Ellipse(k, toe.x, toe.y, 50, 46); }, pal::kFur);
      p.Flat([&](cairo_t* k) { Ellipse(k, toe.x, toe.y - 4, 26, 22); }, pal::kPink);
    }
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.4, W * 0.16, H * 0.13); }, pal::kPink, false);
    return;
  }
  if (s == "CV_SidePanel") return Panel(c, pal::kMint);
  Fallback(c);
}

}  // namespace

// The last pattern also fits every name the rows above it handle, so the specific rows stay ahead
// of it. The lambdas capture nothing, because kPlace and kTools live as long as the program, and
// the table can safely outlast this call.
ArtTable VetArt() {
  return {
      {"CV_BG", [](const Ctx& c) { Background(c, kPlace); }},
      {"CV_ToolBtn[0-9]+", ButtonPlate},
      {"CV_MainIcon[0-9]+(_1)?", [](const Ctx& c) { ToolIcon(c, kTools); }},
      {"CV_UseTool[0-9_]*", HeldTool},
      {"CV_.*", Vet},
  };
}

}  // namespace biscuit::assets

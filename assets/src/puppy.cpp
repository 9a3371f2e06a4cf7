// Biscuit the puppy: one head, one body, one set of eyes shared by every scene.
#include "puppy.h"

#include "activities/dressup/dressup_tables.h"

#include <cmath>
#include <numbers>

namespace biscuit::assets {
namespace {

constexpr double kPi = std::numbers::pi;

// Standing puppy geometry on the stage (y down).
constexpr double kHeadX = 552, kHeadY = 352, kHeadS = 1.0;
constexpr double kEyeLX = 506, kEyeRX = 596, kEyeY = 371;
constexpr double kEyeRx = 31, kEyeRy = 34;

// Seated puppy geometry on the stage (y down).
constexpr double kSeatHeadX = 538, kSeatHeadY = 318;
constexpr double kSeatEyeLX = 483, kSeatEyeRX = 593, kSeatEyeY = 334;

// Floppy ears hanging close to the skull: together with it they stay within 140 * s of the
// head's centre on either side, so a head fits a picture 2 * 146 * s wide without being cut.
void Ears(const Painter& p, double cx, double cy, double s) {
  for (int side : {-1, 1}) {
    p.Shape(
        [&](cairo_t* cr) {
          cairo_new_sub_path(cr);
          double x = cx + side * 86 * s, y = cy - 70 * s;
          cairo_move_to(cr, x - side * 30 * s, y);
          cairo_curve_to(cr, x + side * 40 * s, y - 30 * s, x + side * 60 * s, y + 40 * s,
                         x + side * 50 * s, y + 120 * s);
          cairo_curve_to(cr, x + side * 40 * s, y + 150 * s, x + side * 5 * s, y + 140 * s,
                         x - side * 5 * s, y + 100 * s);
          cairo_close_path(cr);
        },
        pal::kFurDark);
  }
}

void Eyes(const Painter& p, double lx, double rx, double y, double s, bool whites, bool pupils) {
  for (double x : {lx, rx}) {
    if (whites)
      p.Shape([&](cairo_t* cr) { Ellipse(cr, x, y, (kEyeRx + 2) * s, (kEyeRy + 2) * s); },
              pal::kWhite, false);
  }
  if (pupils) PupilStyle(p, 0, lx, rx, y, s);
}

}  // namespace

void PupilStyle(const Painter& p, int j, double lx, double rx, double y, double s) {
  static constexpr Rgb kIris[10] = {pal::kBrown, pal::kSky,   pal::kGreen,  pal::kLilac,
                                    pal::kPink,  pal::kBlue,  pal::kOrange, pal::kRed,
                                    pal::kMint,  pal::kYellow};
  for (int k = 0; k < 2; ++k) {
    double x = (k == 0 ? lx : rx) + (k == 0 ? 4 : -4) * s;
    double yy = y + 5 * s;
    Rgb iris = j == 0 ? pal::kDark : kIris[(j - 1) % 10];
    int shape = j == 0 ? 0 : (j - 1) % 5;
    auto path = [&](cairo_t* cr) {
      switch (shape) {
        case 1:
          Heart(cr, x, yy + 3 * s, 26 * s);
          break;
        case 2:
          Star(cr, x, yy, 25 * s, 12 * s);
          break;
        case 3:
          Ellipse(cr, x, yy, 16 * s, 24 * s);
          break;
        default:
          Ellipse(cr, x, yy, 20 * s, 22 * s);
      }
    };
    p.Shape(path, iris, false);
    if ((j != 0 && shape == 0) || shape == 3)
      p.Flat([&](cairo_t* cr) { Ellipse(cr, x, yy + 2 * s, 10 * s, 12 * s); }, pal::kDark);
    p.Flat([&](cairo_t* cr) { Ellipse(cr, x - 7 * s, yy - 8 * s, 6 * s, 6 * s); }, pal::kWhite);
    p.Flat([&](cairo_t* cr) { Ellipse(cr, x + 6 * s, yy + 7 * s, 3 * s, 3 * s); }, pal::kWhite);
  }
}

void Head(const Painter& p, double cx, double cy, double s, bool eyes, bool holes) {
  cairo_t* cr = p.cr();
  Ears(p, cx, cy, s);
  auto skull = [&](cairo_t* c) {
    cairo_new_sub_path(c);
    cairo_move_to(c, cx, cy - 112 * s);
    cairo_curve_to(c, cx + 95 * s, cy - 112 * s, cx + 120 * s, cy - 40 * s, cx + 118 * s,
                   cy + 20 * s);
    cairo_curve_to(c, cx + 116 * s, cy + 90 * s, cx + 60 * s, cy + 118 * s, cx, cy + 118 * s);
    cairo_curve_to(c, cx - 60 * s, cy + 118 * s, cx - 116 * s, cy + 90 * s, cx - 118 * s,
                   cy + 20 * s);
    cairo_curve_to(c, cx - 120 * s, cy - 40 * s, cx - 95 * s, cy - 112 * s, cx, cy - 112 * s);
    cairo_close_path(c);
  };
  // Eyes sit in the face: whites and pupils are drawn first when they are part of this picture.
  const double ey = cy + 19 * s, el = cx - 46 * s, er = cx + 44 * s;
  p.Shape(skull, pal::kFur);
  // Patch over one eye, white muzzle.
  p.Flat([&](cairo_t* c) { Ellipse(c, er + 4 * s, ey - 6 * s, 46 * s, 44 * s); }, pal::kFurDark,
         0.55);
  p.Shape([&](cairo_t* c) { Ellipse(c, cx, cy + 72 * s, 62 * s, 40 * s); }, pal::kCream, false,
          true);
  // Cheeks.
  p.Flat([&](cairo_t* c) { Ellipse(c, cx - 78 * s, cy + 66 * s, 16 * s, 10 * s); }, pal::kPink,
         0.6);
  p.Flat([&](cairo_t* c) { Ellipse(c, cx + 78 * s, cy + 66 * s, 16 * s, 10 * s); }, pal::kPink,
         0.6);
  // Nose and smile.
  p.Shape([&](cairo_t* c) { Ellipse(c, cx, cy + 52 * s, 17 * s, 12 * s); }, pal::kDark, false);
  p.Stroke(
      [&](cairo_t* c) {
        cairo_move_to(c, cx, cy + 62 * s);
        cairo_line_to(c, cx, cy + 76 * s);
        cairo_move_to(c, cx - 22 * s, cy + 76 * s);
        cairo_curve_to(c, cx - 12 * s, cy + 90 * s, cx - 2 * s, cy + 84 * s, cx, cy + 76 * s);
        cairo_curve_to(c, cx + 2 * s, cy + 84 * s, cx + 12 * s, cy + 90 * s, cx + 22 * s,
                       cy + 76 * s);
      },
      pal::kInk, p.line());
  p.Shape(
      [&](cairo_t* c) {
        cairo_move_to(c, cx - 9 * s, cy + 84 * s);
        cairo_curve_to(c, cx - 9 * s, cy + 102 * s, cx + 9 * s, cy + 102 * s, cx + 9 * s,
                       cy + 84 * s);
        cairo_close_path(c);
      },
      pal::kPink, false);
  // Brows.
  for (double x : {el, er})
    p.Stroke(
        [&](cairo_t* c) {
          cairo_move_to(c, x - 14 * s, ey - 48 * s);
          cairo_curve_to(c, x - 5 * s, ey - 55 * s, x + 5 * s, ey - 55 * s, x + 14 * s,
                         ey - 48 * s);
        },
        pal::kFurDark, p.line());
  if (holes) {
    // Cut eye holes so the separate white and pupil pictures underneath show through.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    Ellipse(cr, el, ey, kEyeRx * s, kEyeRy * s);
    Ellipse(cr, er, ey, kEyeRx * s, kEyeRy * s);
    cairo_fill(cr);
    cairo_restore(cr);
    p.Stroke(
        [&](cairo_t* c) {
          Ellipse(c, el, ey, kEyeRx * s, kEyeRy * s);
          Ellipse(c, er, ey, kEyeRx * s, kEyeRy * s);
        },
        pal::kInk, p.line());
  } else if (eyes) {
    Eyes(p, el, er, ey, s, true, true);
    p.Stroke(
        [&](cairo_t* c) {
          Ellipse(c, el, ey, (kEyeRx + 2) * s, (kEyeRy + 2) * s);
          Ellipse(c, er, ey, (kEyeRx + 2) * s, (kEyeRy + 2) * s);
        },
        pal::kInk, p.line());
  }
}

// The standing puppy stands where the dress-up scene puts its parts (the bath's dry puppy
// stands the same way).
StagePlace StandingPlace(Part part) {
  auto at = [](dressup::Part d) {
    const eng::Vec2 v = dressup::kParts[size_t(d)].position;
    return StagePlace{v.x, kStageHeight - v.y};
  };
  switch (part) {
    case Part::kShadow:
      return at(dressup::kShadow);
    case Part::kBody:
      return at(dressup::kBody);
    case Part::kFace:
      return at(dressup::kFace);
    case Part::kWhites:
      return at(dressup::kWhitePart);
    case Part::kPupils:
      return at(dressup::kEyeBall);
    case Part::kFrontLeg:
      return at(dressup::kFrontLeg);
  }
  return {0, 0};
}

void StandingEyeHoles(cairo_t* cr, double margin) {
  const double ey = kHeadY + 19 * kHeadS, el = kHeadX - 46 * kHeadS, er = kHeadX + 44 * kHeadS;
  for (double x : {el, er}) Ellipse(cr, x, ey, kEyeRx * kHeadS + margin, kEyeRy * kHeadS + margin);
}

void StandingPart(const Painter& p, Part part) {
  switch (part) {
    case Part::kShadow:
      p.Flat([](cairo_t* c) { Ellipse(c, 591, 545, 138, 26); }, pal::kInk, 0.25);
      break;
    case Part::kBody: {
      // Tail, hind leg, torso, far front leg (the near front leg is its own picture).
      p.Shape(
          [](cairo_t* c) {
            cairo_move_to(c, 690, 450);
            cairo_curve_to(c, 720, 430, 712, 392, 700, 390);
            cairo_curve_to(c, 690, 400, 700, 425, 676, 440);
            cairo_close_path(c);
          },
          pal::kFurDark);
      p.Shape([](cairo_t* c) { RoundRect(c, 543, 478, 44, 100, 22); }, pal::kFurDark);
      p.Shape([](cairo_t* c) { RoundRect(c, 620, 462, 52, 108, 26); }, pal::kFur);
      p.Shape([](cairo_t* c) { Ellipse(c, 590, 470, 118, 76); }, pal::kFur);
      p.Flat([](cairo_t* c) { Ellipse(c, 560, 492, 56, 40); }, pal::kCream);
      p.Flat([](cairo_t* c) { Ellipse(c, 640, 445, 34, 26); }, pal::kFurDark, 0.5);
      break;
    }
    case Part::kFace:
      Head(p, kHeadX, kHeadY, kHeadS, false, true);
      break;
    case Part::kWhites:
      Eyes(p, kEyeLX, kEyeRX, kEyeY, 1.0, true, false);
      break;
    case Part::kPupils:
      PupilStyle(p, 0, kEyeLX, kEyeRX, kEyeY, 1.0);
      break;
    case Part::kFrontLeg:
      // Kept a few points inside its 80 x 120 picture (462..582) so neither end is cut.
      p.Shape([](cairo_t* c) { RoundRect(c, 575, 467, 56, 107, 26); }, pal::kFur);
      p.Shape([](cairo_t* c) { Ellipse(c, 603, 563, 34, 13); }, pal::kCream, false);
      p.Stroke(
          [](cairo_t* c) {
            for (double x : {593.0, 613.0}) {
              cairo_move_to(c, x, 556);
              cairo_line_to(c, x, 569);
            }
          },
          pal::kInk, 2.5);
      break;
  }
}

void SeatedPuppy(const Painter& p, Part layer) {
  const double lx = kSeatEyeLX, rx = kSeatEyeRX, ey = kSeatEyeY;
  if (layer == Part::kWhites) {
    Eyes(p, lx, rx, ey, 1.25, true, false);
    return;
  }
  if (layer == Part::kPupils) {
    PupilStyle(p, 0, lx, rx, ey, 1.2);
    return;
  }
  // Body: haunches, tail, chest, front legs; then the head with eye holes.
  p.Shape(
      [](cairo_t* c) {
        cairo_move_to(c, 672, 560);
        cairo_curve_to(c, 730, 540, 720, 470, 700, 470);
        cairo_curve_to(c, 690, 490, 700, 530, 660, 540);
        cairo_close_path(c);
      },
      pal::kFurDark);
  p.Shape([](cairo_t* c) { Ellipse(c, 450, 540, 52, 48); }, pal::kFurDark);
  p.Shape([](cairo_t* c) { Ellipse(c, 630, 540, 52, 48); }, pal::kFurDark);
  p.Shape([](cairo_t* c) { Ellipse(c, 540, 490, 110, 100); }, pal::kFur);
  p.Flat([](cairo_t* c) { Ellipse(c, 540, 500, 62, 72); }, pal::kCream);
  for (double x : {500.0, 580.0}) {
    p.Shape([x](cairo_t* c) { RoundRect(c, x - 26, 470, 52, 118, 26); }, pal::kFur);
    p.Shape([x](cairo_t* c) { Ellipse(c, x, 578, 32, 14); }, pal::kCream, false);
  }
  // The seated head is a little wider set: scale the shared head and shift it so the eye
  // holes land on the stage eye positions.
  const double s = (rx - lx) / 90.0;
  Head(p, (lx + rx) / 2 + 1 * s, ey - 19 * s, s, false, true);
}

}  // namespace biscuit::assets

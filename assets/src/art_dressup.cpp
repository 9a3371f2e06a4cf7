// The dress-up scene: the standing puppy, hats, tops, shorts and skirts, glasses and shoes.
#include <cmath>

#include "activities/dressup/dressup_tables.h"
#include "art.h"

namespace biscuit::assets {
namespace {

const Place kPlace = {
    "Dressup_BG", {0.86, 0.80, 1.0}, {0.95, 0.86, 0.78}, 2, {"", "🪴", "👗", "", ""}};

// Hat j of the dress-up scene filling the box (x, y, w, h), its brim on the box's bottom: each of
// the ten has its own shape and colour, so no two thumbnails look alike.
void Hat(const Painter& p, int j, double x, double y, double w, double h) {
  const int k = (j - 1) % 10;
  const double cx = x + w / 2;
  switch (k) {
    case 6: {  // party cone with dots and a pompom
      Rgb col = Cycle(j);
      p.Shape(
          [&](cairo_t* c) {
            cairo_move_to(c, cx - h * 0.5, y + h * 0.95);
            cairo_line_to(c, cx, y + h * 0.18);
            cairo_line_to(c, cx + h * 0.5, y + h * 0.95);
            cairo_close_path(c);
          },
          col);
      p.Flat(
          [&](cairo_t* c) {
            for (int i = 0; i < 3; ++i)
              Ellipse(c, cx + (i - 1) * h * 0.17, y + h * 0.78, h * 0.05, h * 0.05);
            Ellipse(c, cx, y + h * 0.52, h * 0.05, h * 0.05);
          },
          pal::kWhite, 0.95);
      p.Shape([&](cairo_t* c) { Ellipse(c, cx, y + h * 0.13, h * 0.11, h * 0.11); }, pal::kYellow);
      break;
    }
    case 8: {  // knitted beanie: dome, folded band, stripes and a pompom
      Rgb col = Cycle(j);
      double bw = std::min(w * 0.46, h * 0.95);
      p.Shape(
          [&](cairo_t* c) {
            cairo_move_to(c, cx - bw, y + h * 0.8);
            cairo_curve_to(c, cx - bw, y + h * 0.12, cx + bw, y + h * 0.12, cx + bw, y + h * 0.8);
            cairo_close_path(c);
          },
          col);
      p.Stroke(
          [&](cairo_t* c) {
            cairo_move_to(c, cx - bw * 0.8, y + h * 0.5);
            cairo_curve_to(c, cx - bw * 0.3, y + h * 0.44, cx + bw * 0.3, y + h * 0.44,
                           cx + bw * 0.8, y + h * 0.5);
          },
          pal::kWhite, std::max(3.0, h * 0.07), 0.9);
      p.Shape(
          [&](cairo_t* c) {
            RoundRect(c, cx - bw * 1.02, y + h * 0.7, bw * 2.04, h * 0.26, h * 0.1);
          },
          Lighter(col, 0.45));
      p.Shape([&](cairo_t* c) { Ellipse(c, cx, y + h * 0.2, h * 0.14, h * 0.14); }, pal::kWhite);
      break;
    }
    case 9: {  // flower crown: a ring of flowers along a gentle arc
      static const char* kFlowers[5] = {"🌸", "🌼", "🌺", "🌼", "🌸"};
      double fw = std::min(w, h * 2.6);
      p.Stroke(
          [&](cairo_t* c) {
            cairo_move_to(c, cx - fw * 0.46, y + h * 0.78);
            cairo_curve_to(c, cx - fw * 0.2, y + h * 0.5, cx + fw * 0.2, y + h * 0.5,
                           cx + fw * 0.46, y + h * 0.78);
          },
          pal::kGreen, std::max(3.0, h * 0.08));
      for (int i = 0; i < 5; ++i) {
        double t = (i - 2) / 2.0;
        p.Emoji(kFlowers[i], cx + t * fw * 0.38, y + h * (0.62 - 0.14 * (1 - t * t)), h * 0.52);
      }
      break;
    }
    case 0: {  // top hat with a red band
      const double bw = std::min(w * 0.5, h * 0.9);
      p.Shape(
          [&](cairo_t* c) {
            RoundRect(c, cx - bw * 0.62, y + h * 0.06, bw * 1.24, h * 0.78, h * 0.08);
          },
          pal::kDark);
      p.Flat(
          [&](cairo_t* c) { cairo_rectangle(c, cx - bw * 0.62, y + h * 0.6, bw * 1.24, h * 0.16); },
          pal::kRed);
      p.Shape([&](cairo_t* c) { Ellipse(c, cx, y + h * 0.86, bw, h * 0.11); }, pal::kDark);
      p.Flat([&](cairo_t* c) { RoundRect(c, cx - bw * 0.5, y + h * 0.12, bw * 0.16, h * 0.42, 4); },
             pal::kWhite, 0.18);
      break;
    }
    case 1: {  // golden crown with gems
      const double bw = std::min(w * 0.46, h * 0.95);
      p.Shape(
          [&](cairo_t* c) {
            cairo_move_to(c, cx - bw, y + h * 0.92);
            cairo_line_to(c, cx - bw, y + h * 0.2);
            cairo_line_to(c, cx - bw * 0.5, y + h * 0.55);
            cairo_line_to(c, cx, y + h * 0.08);
            cairo_line_to(c, cx + bw * 0.5, y + h * 0.55);
            cairo_line_to(c, cx + bw, y + h * 0.2);
            cairo_line_to(c, cx + bw, y + h * 0.92);
            cairo_close_path(c);
          },
          pal::kYellow);
      for (int i = -1; i <= 1; ++i)
        p.Shape(
            [&](cairo_t* c) { Ellipse(c, cx + i * bw * 0.55, y + h * 0.74, h * 0.08, h * 0.08); },
            i == 0 ? pal::kRed : pal::kBlue, false);
      break;
    }
    case 2: {  // baseball cap, peak to the right
      const double bw = std::min(w * 0.32, h * 0.9);
      p.Shape([&](cairo_t* c) { Ellipse(c, cx + bw * 0.75, y + h * 0.84, bw * 0.7, h * 0.12); },
              Darker(pal::kBlue, 0.1));
      p.Shape(
          [&](cairo_t* c) {
            cairo_move_to(c, cx - bw, y + h * 0.86);
            cairo_curve_to(c, cx - bw, y + h * 0.1, cx + bw, y + h * 0.1, cx + bw, y + h * 0.86);
            cairo_close_path(c);
          },
          pal::kBlue);
      p.Shape([&](cairo_t* c) { Ellipse(c, cx, y + h * 0.2, h * 0.07, h * 0.05); }, pal::kWhite,
              false);
      p.Stroke(
          [&](cairo_t* c) {
            cairo_move_to(c, cx, y + h * 0.22);
            cairo_line_to(c, cx, y + h * 0.84);
          },
          Lighter(pal::kBlue, 0.4), std::max(2.0, h * 0.04));
      break;
    }
    case 3: {  // straw sun hat with a lilac ribbon
      const double bw = std::min(w * 0.5, h * 1.3);
      p.Shape([&](cairo_t* c) { Ellipse(c, cx, y + h * 0.78, bw, h * 0.2); },
              Lighter(pal::kYellow, 0.35));
      p.Shape(
          [&](cairo_t* c) {
            cairo_move_to(c, cx - bw * 0.5, y + h * 0.8);
            cairo_curve_to(c, cx - bw * 0.5, y + h * 0.12, cx + bw * 0.5, y + h * 0.12,
                           cx + bw * 0.5, y + h * 0.8);
            cairo_close_path(c);
          },
          Lighter(pal::kYellow, 0.25));
      p.Flat([&](cairo_t* c) { cairo_rectangle(c, cx - bw * 0.5, y + h * 0.58, bw, h * 0.14); },
             pal::kLilac);
      p.Shape([&](cairo_t* c) { Heart(c, cx + bw * 0.5, y + h * 0.64, h * 0.3); }, pal::kLilac);
      break;
    }
    case 4: {  // graduation cap
      const double bw = std::min(w * 0.48, h * 1.1);
      p.Shape([&](cairo_t* c) { RoundRect(c, cx - bw * 0.5, y + h * 0.42, bw, h * 0.48, h * 0.1); },
              pal::kDark);
      p.Shape(
          [&](cairo_t* c) {
            cairo_move_to(c, cx, y + h * 0.12);
            cairo_line_to(c, cx + bw, y + h * 0.34);
            cairo_line_to(c, cx, y + h * 0.56);
            cairo_line_to(c, cx - bw, y + h * 0.34);
            cairo_close_path(c);
          },
          pal::kDark);
      p.Stroke(
          [&](cairo_t* c) {
            cairo_move_to(c, cx, y + h * 0.34);
            cairo_line_to(c, cx + bw * 0.7, y + h * 0.46);
            cairo_line_to(c, cx + bw * 0.7, y + h * 0.74);
          },
          pal::kYellow, std::max(2.5, h * 0.05));
      p.Shape([&](cairo_t* c) { Ellipse(c, cx + bw * 0.7, y + h * 0.78, h * 0.06, h * 0.08); },
              pal::kYellow, false);
      break;
    }
    case 5: {  // a red bike helmet with white stripes
      const double bw = std::min(w * 0.44, h * 0.95);
      auto dome = [&](cairo_t* c) {
        cairo_move_to(c, cx - bw, y + h * 0.88);
        cairo_curve_to(c, cx - bw, y + h * 0.05, cx + bw, y + h * 0.05, cx + bw, y + h * 0.88);
        cairo_close_path(c);
      };
      p.Shape(dome, pal::kRed);
      cairo_t* cr = p.cr();
      cairo_save(cr);
      dome(cr);
      cairo_clip(cr);
      p.Stroke(
          [&](cairo_t* c) {
            for (int i = -1; i <= 1; ++i) {
              cairo_move_to(c, cx + i * bw * 0.4, y + h * 0.2);
              cairo_line_to(c, cx + i * bw * 0.55, y + h * 0.9);
            }
          },
          pal::kWhite, std::max(3.0, h * 0.08), 0.9);
      cairo_restore(cr);
      p.Stroke(dome, pal::kInk, p.line());
      break;
    }
    default: {  // k == 7: a big red bow
      const double bw = std::min(w * 0.46, h * 1.2);
      for (int sd : {-1, 1})
        p.Shape(
            [&](cairo_t* c) {
              cairo_move_to(c, cx, y + h * 0.55);
              cairo_curve_to(c, cx + sd * bw * 0.5, y + h * 0.05, cx + sd * bw, y + h * 0.2,
                             cx + sd * bw, y + h * 0.55);
              cairo_curve_to(c, cx + sd * bw, y + h * 0.9, cx + sd * bw * 0.5, y + h * 1.0, cx,
                             y + h * 0.55);
              cairo_close_path(c);
            },
            pal::kRed);
      p.Shape([&](cairo_t* c) { Ellipse(c, cx, y + h * 0.55, h * 0.14, h * 0.16); },
              Darker(pal::kRed, 0.1));
    }
  }
}

// Shoe j of the dress-up scene seen from the side, a sneaker with its toe to the right (to the
// left when mirrored), its ink filling the box (x, y, w, h): heel collar, tongue, laces sloping
// to a rounded toe cap, and a white sole. Each of the five numbers adds its own decoration, so
// with the colour no two pairs look alike.
void Shoe(const Painter& p, int j, double x, double y, double w, double h, bool mirrored) {
  const Rgb col = Cycle(j);
  // Unit box to picture: u runs heel to toe, v top to bottom.
  auto X = [&](double u) { return x + (mirrored ? 1 - u : u) * w; };
  auto Y = [&](double v) { return y + v * h; };
  auto to = [&](cairo_t* k, double u1, double v1, double u2, double v2, double u3, double v3) {
    cairo_curve_to(k, X(u1), Y(v1), X(u2), Y(v2), X(u3), Y(v3));
  };
  auto upper = [&](cairo_t* k) {
    cairo_move_to(k, X(0.04), Y(0.82));
    cairo_line_to(k, X(0.03), Y(0.32));
    to(k, 0.03, 0.12, 0.10, 0.05, 0.20, 0.07);  // heel collar
    to(k, 0.28, 0.09, 0.32, 0.22, 0.41, 0.20);  // ankle opening
    to(k, 0.45, 0.08, 0.50, 0.02, 0.56, 0.06);  // tongue
    to(k, 0.62, 0.12, 0.68, 0.30, 0.76, 0.36);  // laces
    to(k, 0.90, 0.42, 1.0, 0.54, 1.0, 0.82);    // toe
    cairo_close_path(k);
  };
  const double lw = p.line();
  p.Shape(upper, col);
  cairo_t* cr = p.cr();
  cairo_save(cr);
  upper(cr);
  cairo_clip(cr);
  // Toe cap.
  p.Flat([&](cairo_t* k) { Ellipse(k, X(1.0), Y(0.84), w * 0.24, h * 0.36); }, Lighter(col, 0.5));
  switch ((j - 1) % 5) {
    case 0:  // a round badge on the side
      p.Flat([&](cairo_t* k) { Ellipse(k, X(0.30), Y(0.52), h * 0.13, h * 0.13); }, pal::kYellow);
      break;
    case 1:  // a stripe along the side
      p.Stroke(
          [&](cairo_t* k) {
            cairo_move_to(k, X(0.04), Y(0.56));
            cairo_line_to(k, X(0.72), Y(0.56));
          },
          pal::kWhite, std::max(2.0, h * 0.1), 0.95);
      break;
    case 2:  // a star
      p.Flat([&](cairo_t* k) { Star(k, X(0.30), Y(0.50), h * 0.2, h * 0.09); }, pal::kYellow);
      break;
    case 3:  // three slanted bars
      p.Stroke(
          [&](cairo_t* k) {
            for (int i = 0; i < 3; ++i) {
              double u = 0.16 + i * 0.11;
              cairo_move_to(k, X(u), Y(0.68));
              cairo_line_to(k, X(u + 0.08), Y(0.36));
            }
          },
          pal::kWhite, std::max(2.0, h * 0.08));
      break;
    default:  // a heart
      p.Flat([&](cairo_t* k) { Heart(k, X(0.30), Y(0.52), h * 0.3); }, pal::kWhite, 0.95);
  }
  cairo_restore(cr);
  // Laces across the slope from the tongue to the toe.
  p.Stroke(
      [&](cairo_t* k) {
        for (double t : {0.25, 0.55, 0.85}) {
          double u = 0.53 + 0.2 * t, v = 0.10 + 0.24 * t;
          cairo_move_to(k, X(u - 0.06), Y(v - 0.03));
          cairo_line_to(k, X(u + 0.03), Y(v + 0.12));
        }
      },
      pal::kWhite, std::max(2.0, lw * 0.8));
  // Sole.
  p.Shape([&](cairo_t* k) { RoundRect(k, x, Y(0.76), w, h * 0.24, h * 0.1); }, pal::kWhite, false);
}

// Worn things of the dress-up scene, drawn into a box (the worn picture or a thumbnail).
void Wearable(const Ctx& c, int cat, int j, double x, double y, double w, double h,
              bool second = false) {
  const Painter& p = c.p;
  Rgb col = Cycle(j);
  switch (cat) {
    case 1: {
      Hat(p, j, x, y, w, h);
      break;
    }
    case 2:
    case 3: {
      bool top = cat == 2;
      p.Shape(
          [&](cairo_t* cr) {
            if (top) {
              cairo_move_to(cr, x + w * 0.3, y + h * 0.05);
              cairo_line_to(cr, x + w * 0.7, y + h * 0.05);
              cairo_line_to(cr, x + w * 0.98, y + h * 0.35);
              cairo_line_to(cr, x + w * 0.85, y + h * 0.5);
              cairo_line_to(cr, x + w * 0.78, y + h * 0.42);
              cairo_line_to(cr, x + w * 0.78, y + h * 0.95);
              cairo_line_to(cr, x + w * 0.22, y + h * 0.95);
              cairo_line_to(cr, x + w * 0.22, y + h * 0.42);
              cairo_line_to(cr, x + w * 0.15, y + h * 0.5);
              cairo_line_to(cr, x + w * 0.02, y + h * 0.35);
              cairo_close_path(cr);
            } else if (j % 2) {  // shorts
              cairo_move_to(cr, x + w * 0.15, y + h * 0.08);
              cairo_line_to(cr, x + w * 0.85, y + h * 0.08);
              cairo_line_to(cr, x + w * 0.95, y + h * 0.9);
              cairo_line_to(cr, x + w * 0.55, y + h * 0.9);
              cairo_line_to(cr, x + w * 0.5, y + h * 0.45);
              cairo_line_to(cr, x + w * 0.45, y + h * 0.9);
              cairo_line_to(cr, x + w * 0.05, y + h * 0.9);
              cairo_close_path(cr);
            } else {  // skirt
              cairo_move_to(cr, x + w * 0.22, y + h * 0.08);
              cairo_line_to(cr, x + w * 0.78, y + h * 0.08);
              cairo_line_to(cr, x + w * 0.98, y + h * 0.92);
              cairo_line_to(cr, x + w * 0.02, y + h * 0.92);
              cairo_close_path(cr);
            }
          },
          col);
      // Pattern by number, five of them, so with the colour every item of a list differs:
      // dots, stripes, a badge, a contrasting band, another badge.
      cairo_t* cr = p.cr();
      const int pattern = (j - 1) % 5;
      if (pattern == 0) {
        p.Flat(
            [&](cairo_t* k) {
              for (int i = 0; i < 5; ++i)
                Ellipse(k, x + w * (0.3 + 0.1 * i), y + h * (0.3 + 0.12 * (i % 3)), w * 0.03,
                        w * 0.03);
            },
            pal::kWhite, 0.9);
      } else if (pattern == 1) {
        cairo_save(cr);
        p.Stroke(
            [&](cairo_t* k) {
              for (int i = 1; i < 5; ++i) {
                cairo_move_to(k, x + w * 0.25, y + h * (0.15 + 0.17 * i));
                cairo_line_to(k, x + w * 0.75, y + h * (0.15 + 0.17 * i));
              }
            },
            pal::kWhite, std::max(2.0, h * 0.05), 0.8);
        cairo_restore(cr);
      } else if (pattern == 3) {
        p.Flat(
            [&](cairo_t* k) { cairo_rectangle(k, x + w * 0.2, y + h * 0.55, w * 0.6, h * 0.16); },
            j > 5 ? pal::kWhite : pal::kYellow, 0.9);
      } else {
        static const char* kBadges[4] = {"⭐", "🦴", "❤️", "🌼"};
        p.Emoji(kBadges[(pattern == 2 ? 0 : 2) + (j > 5 ? 1 : 0)], x + w / 2, y + h * 0.5,
                h * 0.32);
      }
      if (top)
        p.Stroke(
            [&](cairo_t* k) {
              cairo_move_to(k, x + w * 0.38, y + h * 0.06);
              cairo_curve_to(k, x + w * 0.42, y + h * 0.2, x + w * 0.58, y + h * 0.2, x + w * 0.62,
                             y + h * 0.06);
            },
            pal::kInk, p.line());
      break;
    }
    case 4: {
      // Two lenses over the eyes (eye centres at 31% and 72% of the width).
      int shape = (j - 1) % 5;
      for (double f : {0.31, 0.72}) {
        double cx = x + w * f, cy = y + h * 0.55, r = std::min(w * 0.17, h * 0.46);
        auto lens = [&](cairo_t* k) {
          switch (shape) {
            case 1:
              Heart(k, cx, cy + r * 0.1, r * 1.15);
              break;
            case 2:
              Star(k, cx, cy, r * 1.1, r * 0.6);
              break;
            case 3:
              RoundRect(k, cx - r, cy - r * 0.8, 2 * r, 1.6 * r, r * 0.3);
              break;
            case 4:  // wide pill-shaped goggles
              RoundRect(k, cx - r * 1.15, cy - r * 0.6, 2.3 * r, 1.2 * r, r * 0.6);
              break;
            default:
              Ellipse(k, cx, cy, r, r * 0.9);
          }
        };
        p.Flat(lens, Lighter(col, 0.3), j % 2 ? 0.45 : 0.7);
        p.Stroke(lens, col, std::max(4.0, h * 0.09));
        p.Stroke(lens, pal::kInk, 1.5);
      }
      p.Stroke(
          [&](cairo_t* k) {
            cairo_move_to(k, x + w * 0.45, y + h * 0.5);
            cairo_curve_to(k, x + w * 0.49, y + h * 0.38, x + w * 0.54, y + h * 0.38, x + w * 0.58,
                           y + h * 0.5);
            cairo_move_to(k, x + w * 0.02, y + h * 0.45);
            cairo_line_to(k, x + w * 0.14, y + h * 0.5);
            cairo_move_to(k, x + w * 0.98, y + h * 0.45);
            cairo_line_to(k, x + w * 0.89, y + h * 0.5);
          },
          col, std::max(3.0, h * 0.07));
      break;
    }
    case 5: {
      // The ink of the worn shoe spans 0.9 of the box across and 0.7 down, 0.2 below its top.
      Shoe(p, j, x + w * (second ? 0.04 : 0.06), y + h * 0.2, w * 0.9, h * 0.7, second);
      break;
    }
  }
}

// The worn top of the dress-up scene: a little dog jumper shaped to the standing puppy's body. It
// is drawn in stage coordinates (y down): the picture is centred where the scene's table puts the
// worn top, and the torso is the ellipse centred at (590, 470) with radii 118 x 76 (puppy.cpp).
// The jumper follows the torso's outline from the chest over the back; its ribbed hem runs low
// across the chest and rises past the belly to the back in front of the tail, a sleeve covers the
// top of the near front leg and a rolled collar shows below the chin (the face is drawn over the
// jumper's upper part).
void JumperOnStage(const Painter& p, int j) {
  constexpr double kTorsoX = 590, kTorsoY = 470, kRx = 123, kRy = 81;  // torso, 5 points wider
  constexpr double kFrontY = 503, kBackX = 668;  // where the hem meets the torso's outline
  const Rgb col = Cycle(j), trim = Lighter(col, 0.45);
  const double lw = p.line();
  cairo_t* cr = p.cr();
  cairo_save(cr);
  const double a0 = std::numbers::pi - std::asin((kFrontY - kTorsoY) / kRy);
  const double a1 = 2 * std::numbers::pi - std::acos((kBackX - kTorsoX) / kRx);
  const double fx = kTorsoX + kRx * std::cos(a0);
  const double by = kTorsoY + kRy * std::sin(a1);
  auto hem = [&](cairo_t* k) {  // back to chest
    cairo_curve_to(k, kBackX + 6, by + 32, kBackX - 4, 470, 640, 486);
    cairo_curve_to(k, 610, 502, 575, 516, 530, 516);
    cairo_curve_to(k, 505, 516, 488, 511, fx, kFrontY);
  };
  auto jumper = [&](cairo_t* k) {
    cairo_new_sub_path(k);
    cairo_save(k);
    cairo_translate(k, kTorsoX, kTorsoY);
    cairo_scale(k, kRx, kRy);
    cairo_arc(k, 0, 0, 1, a0, a1);
    cairo_restore(k);
    hem(k);
    cairo_close_path(k);
  };
  p.Shape(jumper, col);
  // Pattern by number, inside the jumper where it shows below the head: dots, stripes, a badge,
  // a contrasting band, another badge (the same five as the thumbnails).
  const int pattern = (j - 1) % 5;
  cairo_save(cr);
  jumper(cr);
  cairo_clip(cr);
  if (pattern == 0) {
    p.Flat(
        [](cairo_t* k) {
          for (int r = 0; r < 6; ++r)
            for (double x = 470 + (r % 2) * 13; x < 680; x += 26) Ellipse(k, x, 400 + r * 21, 5, 5);
        },
        pal::kWhite, 0.9);
  } else if (pattern == 1) {
    p.Stroke(
        [](cairo_t* k) {
          for (double y = 406; y < 520; y += 16) {
            cairo_move_to(k, 460, y);
            cairo_line_to(k, 690, y);
          }
        },
        pal::kWhite, std::max(2.0, lw * 1.4), 0.8);
  } else if (pattern == 3) {
    p.Flat([](cairo_t* k) { cairo_rectangle(k, 440, 484, 240, 12); },
           j > 5 ? pal::kWhite : pal::kYellow, 0.9);
  }
  // Ribbed hem.
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, kBackX, by);
        hem(k);
      },
      trim, 11);
  cairo_restore(cr);
  p.Stroke(jumper, pal::kInk, lw);
  if (pattern == 2 || pattern == 4) {
    static const char* kBadges[4] = {"⭐", "🦴", "❤️", "🌼"};
    p.Emoji(kBadges[(pattern == 2 ? 0 : 2) + (j > 5 ? 1 : 0)], 526, 496, 26);
  }
  // Sleeve over the near front leg (x 575..631), ending in a cuff.
  p.Shape([](cairo_t* k) { RoundRect(k, 571, 474, 64, 44, 10); }, col);
  p.Shape([](cairo_t* k) { RoundRect(k, 571, 506, 64, 12, 6); }, trim, false);
  // Rolled collar round the neck: the head hides its upper half.
  p.Shape([](cairo_t* k) { Ellipse(k, 553, 462, 72, 22); }, trim);
  cairo_restore(cr);
}

// The patterns of the worn things by number, five of them, inside the shape `clip` (stage
// coordinates): dots, stripes, a badge, a contrasting band, another badge.
void ClothPattern(const Painter& p, int j, const PathFn& clip, double x0, double y0, double x1,
                  double y1, double badgeX, double badgeY) {
  cairo_t* cr = p.cr();
  const int pattern = (j - 1) % 5;
  cairo_save(cr);
  clip(cr);
  cairo_clip(cr);
  if (pattern == 0) {
    p.Flat(
        [&](cairo_t* k) {
          for (int r = 0; y0 + r * 21 < y1; ++r)
            for (double x = x0 + (r % 2) * 13; x < x1; x += 26) Ellipse(k, x, y0 + r * 21, 5, 5);
        },
        pal::kWhite, 0.9);
  } else if (pattern == 1) {
    p.Stroke(
        [&](cairo_t* k) {
          for (double y = y0 + 8; y < y1; y += 16) {
            cairo_move_to(k, x0, y);
            cairo_line_to(k, x1, y);
          }
        },
        pal::kWhite, std::max(2.0, p.line() * 1.4), 0.8);
  } else if (pattern == 3) {
    p.Flat([&](cairo_t* k) { cairo_rectangle(k, x0, (y0 + y1) / 2 + 6, x1 - x0, 12); },
           j > 5 ? pal::kWhite : pal::kYellow, 0.9);
  }
  cairo_restore(cr);
  if (pattern == 2 || pattern == 4) {
    static const char* kBadges[4] = {"⭐", "🦴", "❤️", "🌼"};
    p.Emoji(kBadges[(pattern == 2 ? 0 : 2) + (j > 5 ? 1 : 0)], badgeX, badgeY, 26);
  }
}

// The worn bottom, in stage coordinates (y down): odd numbers are shorts over the back of the
// torso with a leg over the top of the hind leg (puppy.cpp: torso (590, 470) 118 x 76, hind leg
// x 620..672 from y 462), even numbers a frilled skirt round the waist.
void BottomOnStage(const Painter& p, int j) {
  const Rgb col = Cycle(j), trim = Lighter(col, 0.45);
  if (j % 2) {
    auto shorts = [](cairo_t* k) {
      cairo_save(k);
      cairo_new_sub_path(k);
      // The back of the torso from x = 606, 5 points wider than the fur.
      const double a = std::acos((606 - 590) / 123.0);
      cairo_translate(k, 590, 470);
      cairo_scale(k, 123, 81);
      cairo_arc(k, 0, 0, 1, -a, a);
      cairo_restore(k);
      cairo_line_to(k, 676, 530);  // down the back of the hind leg
      cairo_curve_to(k, 676, 542, 672, 544, 664, 544);
      cairo_line_to(k, 624, 544);
      cairo_curve_to(k, 616, 544, 612, 540, 612, 530);
      cairo_line_to(k, 606, 470 + 81 * std::sin(a));
      cairo_close_path(k);
    };
    p.Shape(shorts, col);
    ClothPattern(p, j, shorts, 600, 400, 716, 544, 650, 470);
    p.Shape([](cairo_t* k) { RoundRect(k, 610, 532, 68, 13, 6); }, trim, false);  // leg cuff
    p.Stroke(
        [](cairo_t* k) {
          cairo_move_to(k, 610, 396);
          cairo_curve_to(k, 603, 440, 603, 500, 610, 545);
        },
        trim, 10);  // waistband
    p.Stroke(shorts, pal::kInk, p.line());
  } else {
    auto skirt = [](cairo_t* k) {
      cairo_move_to(k, 528, 506);
      cairo_curve_to(k, 580, 492, 650, 480, 704, 452);
      cairo_curve_to(k, 714, 480, 712, 505, 706, 522);
      // Frills along the hem, back to front.
      const double x0 = 706, y0 = 522, x1 = 520, y1 = 544;
      for (int i = 0; i < 7; ++i) {
        double ta = i / 7.0, tb = (i + 1) / 7.0;
        double xa = x0 + (x1 - x0) * ta, ya = y0 + (y1 - y0) * ta;
        double xb = x0 + (x1 - x0) * tb, yb = y0 + (y1 - y0) * tb;
        cairo_curve_to(k, xa - 6, ya + 14, xb + 6, yb + 14, xb, yb);
      }
      cairo_curve_to(k, 512, 530, 514, 514, 528, 506);
      cairo_close_path(k);
    };
    p.Shape(skirt, col);
    ClothPattern(p, j, skirt, 510, 450, 716, 556, 640, 506);
    p.Stroke(
        [](cairo_t* k) {
          cairo_move_to(k, 530, 507);
          cairo_curve_to(k, 580, 493, 650, 481, 704, 453);
        },
        trim, 8);  // waistband
    p.Stroke(skirt, pal::kInk, p.line());
  }
}

// Draws `onStage` (a drawer in stage coordinates) with the stage box (sx, sy, sw, sh) fitted
// into the box (x, y, w, h) of the picture, keeping its shape.
void StageInBox(const Painter& p, void (*onStage)(const Painter&, int), int j, double sx, double sy,
                double sw, double sh, double x, double y, double w, double h) {
  cairo_t* cr = p.cr();
  const double s = std::min(w / sw, h / sh);
  cairo_save(cr);
  cairo_translate(cr, x + (w - sw * s) / 2, y + (h - sh * s) / 2);
  cairo_scale(cr, s, s);
  cairo_translate(cr, -sx, -sy);
  cairo_rectangle(cr, sx, sy, sw, sh);
  cairo_clip(cr);
  // The clothes sit on a pale outline of the puppy's body, so they read as worn.
  p.Flat(
      [](cairo_t* k) {
        Ellipse(k, 590, 470, 118, 76);
        RoundRect(k, 620, 462, 52, 108, 26);
        RoundRect(k, 543, 478, 44, 100, 22);
      },
      Lighter(pal::kFur, 0.3), 0.85);
  onStage(p, j);
  // The chin over the collar, as on the puppy.
  p.Flat([](cairo_t* k) { Ellipse(k, 552, 352, 118, 104); }, Lighter(pal::kFur, 0.3));
  p.Stroke([](cairo_t* k) { Ellipse(k, 552, 352, 118, 104); }, pal::kInk, 3, 0.35);
  cairo_restore(cr);
}

// Where the jumper and the bottoms lie on the stage (their thumbnails show the same drawing).
constexpr double kJumperBox[4] = {462, 384, 256, 150};
constexpr double kBottomBox[4] = {506, 392, 214, 160};

// A worn picture: the stage drawer placed where the scene's table puts the part's picture.
void Worn(const Painter& p, void (*onStage)(const Painter&, int), dressup::Part part, int j) {
  const eng::Vec2 at = dressup::kParts[size_t(part)].position;
  cairo_t* cr = p.cr();
  cairo_save(cr);
  cairo_translate(cr, p.w() / 2.0 - at.x, p.h() / 2.0 - (kStageHeight - at.y));
  onStage(p, j);
  cairo_restore(cr);
}

void WornTop(const Painter& p, int j) {
  Worn(p, JumperOnStage, dressup::kWorn2, j);
  // The whites and pupils lie under the worn top and show through the face's eye holes:
  // nothing of the jumper may be there.
  const eng::Vec2 at = dressup::kParts[dressup::kWorn2].position;
  cairo_t* cr = p.cr();
  cairo_save(cr);
  cairo_translate(cr, p.w() / 2.0 - at.x, p.h() / 2.0 - (kStageHeight - at.y));
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  StandingEyeHoles(cr, 3);
  cairo_fill(cr);
  cairo_restore(cr);
}
void WornBottom(const Painter& p, int j) { Worn(p, BottomOnStage, dressup::kWorn3, j); }

void DressupUse(const Ctx& c) {
  bool second = c.n.size() >= 3;
  if (c.N(0) == 2) return WornTop(c.p, c.N(1));
  if (c.N(0) == 3) return WornBottom(c.p, c.N(1));
  if (c.N(0) == 1) {
    // The hat picture reaches only 18 points above the head's top: the hat fills its upper 60 %
    // with the brim about halfway between the head's top and the brows, so it sits on the
    // crown instead of over the eyes.
    Hat(c.p, c.N(1), 16, 4, c.W() - 32, c.H() * 0.6);
    return;
  }
  Wearable(c, c.N(0), second ? c.N(2) : c.N(1), 2, 2, c.W() - 4, c.H() - 4, second);
}

void DressupThumb(const Ctx& c) {
  Card(c, Cycle(c.N(1)));
  if (c.N(0) == 5) {
    // The shoe strip is short and wide: a pair side by side, each shoe filling a 45 x 27 box
    // inside the card's rim, so each reads as a whole shoe rather than a flat sole.
    constexpr double kW = 45, kH = 27, kGap = 5;
    const double y0 = 5, x0 = (c.W() - 2 * kW - kGap) / 2;
    for (int i = 0; i < 2; ++i) Shoe(c.p, c.N(1), x0 + i * (kW + kGap), y0, kW, kH, false);
    return;
  }
  if (c.N(0) == 2 || c.N(0) == 3) {  // the worn drawing itself, fitted into the card
    const double* b = c.N(0) == 2 ? kJumperBox : kBottomBox;
    StageInBox(c.p, c.N(0) == 2 ? JumperOnStage : BottomOnStage, c.N(1), b[0], b[1], b[2], b[3], 9,
               7, c.W() - 18, c.H() - 18);
    return;
  }
  Wearable(c, c.N(0), c.N(1), 10, 8, c.W() - 20, c.H() - 16);
}

void Dressup(const Ctx& c) {
  const std::string& s = c.stem;
  if (s == "Dressup_CharShadow") return StandingPuppyPart(c, Part::kShadow);
  if (s == "Dressup_CharBody") return StandingPuppyPart(c, Part::kBody);
  if (s == "Dressup_CharFace") return StandingPuppyPart(c, Part::kFace);
  if (s == "Dressup_CharWhitePart") return StandingPuppyPart(c, Part::kWhites);
  if (s == "Dressup_CharEyeBall") return StandingPuppyPart(c, Part::kPupils);
  if (s == "Dressup_FrontLag") return StandingPuppyPart(c, Part::kFrontLeg);
  if (c.Has("Dressup_UseItem")) return DressupUse(c);
  if (c.Has("Dressup_ItemThumb")) return DressupThumb(c);
  if (c.Has("DressupIcon")) {
    Plate(c, pal::kLilac, c.n.size() >= 2);
    const double m = c.W() * 0.17, w = c.W() - 2 * m, h = c.H() - 2 * m - 4;
    switch (c.N(0)) {
      case 1:
        Hat(c.p, 1, m, m + h * 0.1, w, h * 0.8);
        break;
      case 2:
        StageInBox(c.p, JumperOnStage, 2, kJumperBox[0], kJumperBox[1], kJumperBox[2],
                   kJumperBox[3], m - 4, m, w + 8, h);
        break;
      case 3:
        StageInBox(c.p, BottomOnStage, 9, kBottomBox[0], kBottomBox[1], kBottomBox[2],
                   kBottomBox[3], m - 4, m, w + 8, h);
        break;
      case 4:
        Wearable(c, 4, 1, m - 6, m + h * 0.2, w + 12, h * 0.5);
        break;
      default:
        Shoe(c.p, 4, m, m + h * 0.2, w, h * 0.6, false);
    }
    return;
  }
  if (s == "DressupPanel") return Panel(c, pal::kLilac);
  Fallback(c);
}

}  // namespace

ArtTable DressupArt() {
  return {
      {"Dressup_BG", [](const Ctx& c) { Background(c, kPlace); }},
      {"Dressup.*", Dressup},
  };
}

}  // namespace biscuit::assets

// The salon: eye styles, face items, trimmer and hair tufts, hairstyles and the colour wheel.
#include <cmath>

#include "activities/salon/salon_tables.h"
#include "art.h"

namespace biscuit::assets {
namespace {

const Place kPlace = {
    "SV_BG", {1.0, 0.84, 0.90}, {0.96, 0.90, 0.96}, 1, {"🪞", "🪴", "💅", "🎀", "🧴"}};

void Trimmer(const Painter& p, double x, double y, double w, double h, bool buzz) {
  p.Shape(
      [&](cairo_t* cr) { RoundRect(cr, x + w * 0.22, y + h * 0.2, w * 0.56, h * 0.78, w * 0.26); },
      pal::kSky);
  p.Shape([&](cairo_t* cr) { RoundRect(cr, x + w * 0.16, y + h * 0.02, w * 0.68, h * 0.2, 6); },
          pal::kGrey);
  p.Stroke(
      [&](cairo_t* cr) {
        for (int i = 0; i < 6; ++i) {
          double xx = x + w * (0.24 + i * 0.1);
          cairo_move_to(cr, xx, y + h * 0.04);
          cairo_line_to(cr, xx, y + h * 0.18);
        }
      },
      pal::kInk, 2);
  p.Shape([&](cairo_t* cr) { Ellipse(cr, x + w * 0.5, y + h * 0.55, w * 0.1, w * 0.1); },
          buzz ? pal::kGreen : pal::kWhite);
  if (buzz)
    p.Stroke(
        [&](cairo_t* cr) {
          for (int k : {-1, 1}) {
            cairo_move_to(cr, x + w * (0.5 + k * 0.42), y + h * 0.1);
            cairo_line_to(cr, x + w * (0.5 + k * 0.48), y + h * 0.2);
          }
        },
        pal::kOrange, 3);
}

void NarrowTrimmer(const Painter& p, double x, double y, double w, double h) {
  Trimmer(p, x + w * 0.2, y, w * 0.6, h, false);
}

// --- Face items: ten kinds of eyewear, drawn over the puppy's eyes. The worn picture is
// 230 x 110 centred at (550, 276); the eyes sit at x 71 and 161, y 62 of it (y down).
constexpr double kFaceW = 230, kFaceH = 110;
constexpr double kLensL = 71, kLensR = 161, kLensY = 62;

// Draws eyewear j (1..10) in the face item's own 230 x 110 space, scaled into the box.
void FaceItem(const Painter& p, int j, double x, double y, double w, double h) {
  cairo_t* cr = p.cr();
  double s = std::min(w / kFaceW, h / kFaceH);
  cairo_save(cr);
  cairo_translate(cr, x + (w - kFaceW * s) / 2, y + (h - kFaceH * s) / 2);
  cairo_scale(cr, s, s);
  const int kind = (j - 1) % 10;
  static constexpr Rgb kFrame[10] = {pal::kDark, pal::kRed,  pal::kPink, pal::kYellow, pal::kLilac,
                                     pal::kSky,  pal::kBlue, pal::kRed,  pal::kOrange, pal::kMint};
  const Rgb frame = kFrame[kind];
  // Arms reaching back over the ears.
  auto arms = [&](cairo_t* k) {
    RoundRect(k, 8, kLensY - 14, 28, 9, 4);
    RoundRect(k, kFaceW - 36, kLensY - 14, 28, 9, 4);
  };
  auto bridge = [&](cairo_t* k) {
    RoundRect(k, kLensL + 24, kLensY - 16, kLensR - kLensL - 48, 10, 5);
  };
  // A lens shrunk about its centre: the inside of its rim.
  auto inner = [](cairo_t* k, auto&& lens, double cx) {
    cairo_save(k);
    cairo_translate(k, cx, kLensY);
    cairo_scale(k, 0.8, 0.8);
    cairo_translate(k, -cx, -kLensY);
    lens(k, cx);
    cairo_restore(k);
  };
  auto glassesOf = [&](auto&& lens, Rgb glass, double glassAlpha) {
    p.Shape(arms, frame);
    p.Shape(bridge, frame);
    // The rims: each lens with its inside cut out, so the eyes show through clear glass.
    p.Shape(
        [&](cairo_t* k) {
          cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
          for (double cx : {kLensL, kLensR}) {
            lens(k, cx);
            inner(k, lens, cx);
          }
        },
        frame);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    p.Flat(
        [&](cairo_t* k) {
          for (double cx : {kLensL, kLensR}) inner(k, lens, cx);
        },
        glass, glassAlpha);
    // A glint on each lens.
    p.Flat(
        [&](cairo_t* k) {
          for (double cx : {kLensL, kLensR}) Ellipse(k, cx - 12, kLensY - 12, 7, 5);
        },
        pal::kWhite, 0.8);
  };
  auto roundLens = [](cairo_t* k, double cx) {
    cairo_new_sub_path(k);
    Ellipse(k, cx, kLensY, 40, 38);
  };
  auto squareLens = [](cairo_t* k, double cx) {
    cairo_new_sub_path(k);
    RoundRect(k, cx - 42, kLensY - 34, 84, 68, 20);
  };
  auto heartLens = [](cairo_t* k, double cx) {
    cairo_new_sub_path(k);
    Heart(k, cx, kLensY + 4, 86);
  };
  auto starLens = [](cairo_t* k, double cx) {
    cairo_new_sub_path(k);
    Star(k, cx, kLensY + 2, 48, 26);
  };
  switch (kind) {
    case 0:  // sunglasses
      glassesOf(squareLens, pal::kDark, 1.0);
      break;
    case 1:  // round reading glasses
      glassesOf(roundLens, pal::kWhite, 0.25);
      break;
    case 2:
      glassesOf(heartLens, pal::kPink, 0.55);
      break;
    case 3:
      glassesOf(starLens, pal::kYellow, 0.45);
      break;
    case 4:    // masquerade mask with eye holes
    case 7: {  // hero's band with eye holes
      auto mask = [&](cairo_t* k) {
        cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
        if (kind == 4) {
          cairo_move_to(k, 6, kLensY - 30);
          cairo_curve_to(k, 60, kLensY - 56, 90, kLensY - 30, kFaceW / 2, kLensY - 22);
          cairo_curve_to(k, 140, kLensY - 30, 170, kLensY - 56, kFaceW - 6, kLensY - 30);
          cairo_curve_to(k, kFaceW - 10, kLensY + 30, 180, kLensY + 44, kFaceW / 2 + 14,
                         kLensY + 26);
          cairo_curve_to(k, kFaceW / 2, kLensY + 18, kFaceW / 2, kLensY + 18, kFaceW / 2 - 14,
                         kLensY + 26);
          cairo_curve_to(k, 50, kLensY + 44, 10, kLensY + 30, 6, kLensY - 30);
          cairo_close_path(k);
        } else {
          RoundRect(k, 4, kLensY - 30, kFaceW - 8, 62, 26);
        }
        for (double cx : {kLensL, kLensR}) {
          cairo_new_sub_path(k);
          Ellipse(k, cx, kLensY + 2, 27, 22);
        }
      };
      p.Shape(mask, frame);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      if (kind == 4)
        p.Shape([&](cairo_t* k) { Star(k, kFaceW / 2, kLensY - 26, 12, 6); }, pal::kYellow);
      break;
    }
    case 5:  // swimming goggles on a strap
      p.Shape([&](cairo_t* k) { RoundRect(k, 8, kLensY - 8, kFaceW - 16, 16, 8); }, frame);
      glassesOf(roundLens, pal::kSky, 0.45);
      break;
    case 6:  // big square glasses
      glassesOf(squareLens, pal::kWhite, 0.25);
      break;
    case 8: {  // flower glasses: petals round each lens
      p.Shape(
          [&](cairo_t* k) {
            for (double cx : {kLensL, kLensR})
              for (int i = 0; i < 8; ++i) {
                double a = i * kPi / 4;
                cairo_new_sub_path(k);
                Ellipse(k, cx + 34 * std::cos(a), kLensY + 31 * std::sin(a), 11, 11);
              }
          },
          pal::kYellow);
      glassesOf(roundLens, pal::kWhite, 0.25);
      break;
    }
    default: {  // one-piece visor
      p.Shape(arms, frame);
      p.Shape([&](cairo_t* k) { RoundRect(k, 22, kLensY - 36, kFaceW - 44, 70, 34); }, frame);
      p.Flat([&](cairo_t* k) { RoundRect(k, 34, kLensY - 26, kFaceW - 68, 50, 25); }, pal::kSky,
             0.55);
      p.Flat([&](cairo_t* k) { RoundRect(k, 48, kLensY - 20, 60, 10, 5); }, pal::kWhite, 0.8);
      break;
    }
  }
  cairo_restore(cr);
}

// --- Hairstyles: hair on the crown of the puppy's head. The worn picture is 240 x 150 centred
// at (561, 352); in it (y down) the skull's centre is at (111, 139) and its top at y 27.
constexpr double kHairW = 240, kHairH = 150;
constexpr double kSkullX = 111, kSkullY = 139, kSkullRx = 118, kSkullRy = 118;

// The cap of hair over the skull's top, ending in a fringe; the fringe's look varies. It hugs
// the skull at the sides (the picture is narrower than the head) and adds volume on top.
void CapPath(cairo_t* k, int style) {
  const double rx = kSkullRx - 6, ry = kSkullRy + 6;
  const double a0 = kPi * 1.1, a1 = kPi * 1.9;  // left and right ends, above the eyes
  const double lx = kSkullX + rx * std::cos(a0), ly = kSkullY + ry * std::sin(a0);
  const double rxp = kSkullX + rx * std::cos(a1);
  if (style == 6) {
    // Curls: round bumps along the top.
    for (int i = 0; i <= 8; ++i) {
      double a = a0 + (a1 - a0) * i / 8.0;
      cairo_new_sub_path(k);
      Ellipse(k, kSkullX + (rx - 14) * std::cos(a), kSkullY + (ry - 6) * std::sin(a) + 8, 13, 13);
    }
  }
  cairo_new_sub_path(k);
  cairo_save(k);
  cairo_translate(k, kSkullX, kSkullY);
  cairo_scale(k, rx, ry);
  cairo_arc(k, 0, 0, 1, a0, a1);
  cairo_restore(k);
  // The fringe, back from right to left.
  const double fy = 88;
  switch (style) {
    case 1:  // swept to one side
      cairo_curve_to(k, 200, fy + 6, 150, fy - 20, 110, fy - 16);
      cairo_curve_to(k, 70, fy - 8, 40, fy + 10, lx, ly);
      break;
    case 8:  // a bob: straight bangs and long sides
      cairo_line_to(k, rxp, 146);
      cairo_line_to(k, rxp - 26, 146);
      cairo_line_to(k, rxp - 26, fy);
      cairo_line_to(k, lx + 26, fy);
      cairo_line_to(k, lx + 26, 146);
      cairo_line_to(k, lx, 146);
      break;
    default: {  // scallops
      const int n = 3 + style % 3;
      double x0 = rxp;
      for (int i = 1; i <= n; ++i) {
        double x1 = rxp + (lx - rxp) * i / n;
        double y1 = i == n ? ly : fy - 4 * (i % 2);
        cairo_curve_to(k, x0 - 4, fy + 22, x1 + 4, fy + 22, x1, y1);
        x0 = x1;
      }
      break;
    }
  }
  cairo_close_path(k);
}

// Extras that rise above or hang beside the cap.
void HairExtras(cairo_t* k, int style) {
  switch (style) {
    case 2:  // spikes
      for (int i = 0; i < 5; ++i) {
        double cx = 50 + i * 30;
        cairo_new_sub_path(k);
        cairo_move_to(k, cx - 16, 40);
        cairo_line_to(k, cx - 2 + (i - 2) * 3, 4);
        cairo_curve_to(k, cx + 4, 6, cx + 10, 20, cx + 16, 40);
        cairo_close_path(k);
      }
      break;
    case 3:  // a bun on top
      cairo_new_sub_path(k);
      Ellipse(k, kSkullX, 26, 28, 17);
      break;
    case 4:  // two bunches at the sides
      for (double cx : {25.0, 200.0}) {
        cairo_new_sub_path(k);
        Ellipse(k, cx, 100, 16, 32);
      }
      break;
    case 5:  // a quiff curling up at the front
      cairo_new_sub_path(k);
      cairo_move_to(k, 70, 44);
      cairo_curve_to(k, 60, 0, 140, -6, 156, 26);
      cairo_curve_to(k, 140, 14, 116, 20, 120, 44);
      cairo_close_path(k);
      break;
    case 7:  // a crest down the middle
      cairo_new_sub_path(k);
      cairo_move_to(k, kSkullX - 24, 34);
      for (int i = 0; i < 4; ++i) {
        double x0 = kSkullX - 24 + i * 12;
        cairo_line_to(k, x0 + 6, 9 + 5 * (i % 2));
        cairo_line_to(k, x0 + 12, 22);
      }
      cairo_line_to(k, kSkullX + 24, 34);
      cairo_close_path(k);
      break;
    case 9:  // a fountain tied on top
      for (int side : {-1, 1}) {
        cairo_new_sub_path(k);
        cairo_move_to(k, kSkullX, 30);
        cairo_curve_to(k, kSkullX + side * 30, -4, kSkullX + side * 62, 4, kSkullX + side * 66, 34);
        cairo_curve_to(k, kSkullX + side * 44, 18, kSkullX + side * 20, 22, kSkullX, 36);
        cairo_close_path(k);
      }
      break;
    default:
      break;
  }
}

// Hairstyle j in its 240 x 150 space, scaled into the box. Drawn pale so the wheel's tint
// (which multiplies) gives it its colour; the overlay is the shine laid over it untinted.
void Hairstyle(const Painter& p, int j, double x, double y, double w, double h, bool shine) {
  cairo_t* cr = p.cr();
  double s = std::min(w / kHairW, h / kHairH);
  cairo_save(cr);
  cairo_translate(cr, x + (w - kHairW * s) / 2, y + (h - kHairH * s) / 2);
  cairo_scale(cr, s, s);
  const int style = (j - 1) % 10;
  const Rgb hair{0.97, 0.96, 0.94};
  if (shine) {
    p.Stroke(
        [&](cairo_t* k) {
          for (int i = 0; i < 3; ++i) {
            double cx = 78 + 26 * i;
            cairo_move_to(k, cx - 12, 66 - 4 * (i % 2));
            cairo_curve_to(k, cx - 6, 46, cx + 6, 40, cx + 16, 42);
          }
        },
        pal::kWhite, 6, 0.95);
  } else {
    // Buns, bunches and spikes grow from behind the cap; a quiff and a crest sit on it.
    const bool onTop = style == 5 || style == 7;
    if (!onTop) p.Shape([&](cairo_t* k) { HairExtras(k, style); }, hair);
    p.Shape([&](cairo_t* k) { CapPath(k, style); }, hair);
    if (onTop) p.Shape([&](cairo_t* k) { HairExtras(k, style); }, hair);
    // Strands.
    p.Stroke(
        [&](cairo_t* k) {
          for (int i = 0; i < 4; ++i) {
            double cx = 60 + 34 * i;
            cairo_move_to(k, cx, 44);
            cairo_curve_to(k, cx + 6, 58, cx + 2, 70, cx - 4, 80);
          }
        },
        Mix(hair, pal::kInk, 0.3), 2.5, 0.8);
  }
  cairo_restore(cr);
}

// --- Tools ------------------------------------------------------------------------------------

void EyesIcon(const Painter& p, double x, double y, double w, double h) {
  double r = std::min(w / 4.4, h / 2.6);
  for (double f : {0.28, 0.72}) {
    double cx = x + w * f, cy = y + h / 2;
    p.Shape([&](cairo_t* k) { Ellipse(k, cx, cy, r, r * 1.15); }, pal::kWhite);
    p.Flat([&](cairo_t* k) { Ellipse(k, cx + r * 0.15, cy + r * 0.15, r * 0.55, r * 0.6); },
           pal::kBrown);
    p.Flat([&](cairo_t* k) { Ellipse(k, cx + r * 0.15, cy + r * 0.2, r * 0.3, r * 0.32); },
           pal::kDark);
    p.Flat([&](cairo_t* k) { Ellipse(k, cx - r * 0.05, cy - r * 0.1, r * 0.15, r * 0.15); },
           pal::kWhite);
  }
}

void GlassesIcon(const Painter& p, double x, double y, double w, double h) {
  // Glasses are wide: they may use the plate's whole width.
  FaceItem(p, 1, x - w * 0.1, y, w * 1.2, h);
}

void HairIcon(const Painter& p, double x, double y, double w, double h) {
  // A pink quiff and a comb in front of it.
  cairo_t* cr = p.cr();
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, w / 100, h / 100);
  p.Shape(
      [](cairo_t* k) {
        cairo_move_to(k, 14, 70);
        cairo_curve_to(k, 6, 20, 60, 0, 88, 26);
        cairo_curve_to(k, 70, 18, 50, 30, 56, 52);
        cairo_curve_to(k, 44, 40, 30, 50, 30, 70);
        cairo_close_path(k);
      },
      pal::kPink);
  p.Shape([](cairo_t* k) { RoundRect(k, 10, 64, 82, 16, 8); }, pal::kYellow);
  p.Stroke(
      [](cairo_t* k) {
        for (int i = 0; i < 9; ++i) {
          double xx = 18 + i * 8.5;
          cairo_move_to(k, xx, 80);
          cairo_line_to(k, xx, 94);
        }
      },
      pal::kInk, 4);
  cairo_restore(cr);
}

// The trimmer in the hand: leaning right so that its blade sits up and to the right of the
// picture's centre, over the cutting tip that follows the finger at (30, 30).
void HeldTrimmer(const Painter& p, double W, double H, bool buzz) {
  cairo_t* cr = p.cr();
  const double bladeX = W / 2 + salon::kTipOffset.x, bladeY = H / 2 - salon::kTipOffset.y;
  const double lean = kPi / 6, length = 128, width = 42;
  // The body's centre lies half a length back from the blade along the lean.
  const double cx = bladeX - std::sin(lean) * (length / 2 - 10);
  const double cy = bladeY + std::cos(lean) * (length / 2 - 10);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, lean);
  Trimmer(p, -width / 2, -length / 2, width, length, buzz);
  cairo_restore(cr);
}

const Things kTools = {
    {nullptr, EyesIcon}, {nullptr, GlassesIcon}, {nullptr, NarrowTrimmer}, {nullptr, HairIcon}};

// Eye styles replace the pupils: the same 170 x 70 picture as the puppy's own.
void EyeStyle(const Painter& p, int j, double x, double y, double w, double h) {
  double s = std::min(w / 170, h / 70);
  cairo_t* cr = p.cr();
  cairo_save(cr);
  cairo_translate(cr, x + w / 2 - 85 * s, y + h / 2 - 35 * s);
  cairo_scale(cr, s, s);
  PupilStyle(p, j, 41, 131, 34, 1.0);
  cairo_restore(cr);
}

void SalonUse(const Ctx& c) {
  const int kind = c.N(0), j = c.N(1);
  if (kind == 1) return EyeStyle(c.p, j, 0, 0, c.W(), c.H());
  if (kind == 2) return FaceItem(c.p, j, 0, 0, c.W(), c.H());
  Hairstyle(c.p, j, 0, 0, c.W(), c.H(), c.n.size() >= 3);
}

void SalonMoveHair(const Ctx& c) { Hairstyle(c.p, c.N(0), 0, 0, c.W(), c.H(), false); }

void SalonThumb(const Ctx& c) {
  const int list = c.N(0), j = c.N(1);
  Card(c, Cycle(j));
  const double x = 8, y = 5, w = c.W() - 16, h = c.H() - 10;
  if (list == 1) return EyeStyle(c.p, j, x, y, w, h);
  if (list == 2) return FaceItem(c.p, j, x, y, w, h);
  Hairstyle(c.p, j, x, y - 2, w, h + 4, false);
}

// The wheel: 24 segments of 15 degrees. Turned clockwise by 15n degrees it shows colour n
// under the pointer on its left, so colour n is drawn 15n degrees anticlockwise from the left.
void ColourWheel(const Ctx& c) {
  const Painter& p = c.p;
  const double W = c.W(), H = c.H(), r = W / 2 - 6;
  const double step = kPi / 12;
  for (int n = 0; n < salon::kWheelStops; ++n) {
    // Cairo's angles run clockwise on the picture; anticlockwise from the left is pi - a.
    double mid = kPi - n * step;
    const eng::Color3B& col = salon::kWheelColours[size_t(n)];
    Rgb rgb{col.r / 255.0, col.g / 255.0, col.b / 255.0};
    p.Flat(
        [&](cairo_t* k) {
          cairo_move_to(k, W / 2, H / 2);
          cairo_arc(k, W / 2, H / 2, r, mid - step / 2 - 0.004, mid + step / 2 + 0.004);
          cairo_close_path(k);
        },
        rgb);
  }
  p.Stroke([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, r, r); }, pal::kInk, p.line());
  p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W * 0.16, H * 0.16); }, pal::kWhite);
}

// A tuft of overgrown fur (the bath's dryer raises the same tufts on the wet puppy).
void Tuft(const Ctx& c) {
  const double W = c.W(), H = c.H();
  Rgb col = c.N(0) % 2 ? pal::kFur : pal::kFurDark;
  c.p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, W * 0.2, H - 4);
        cairo_curve_to(k, W * 0.1, H * 0.4, W * 0.3, H * 0.1, W * 0.5, 4);
        cairo_curve_to(k, W * 0.6, H * 0.3, W * 0.9, H * 0.3, W * 0.8, H - 4);
        cairo_close_path(k);
      },
      col);
}

void Salon(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  const std::string& s = c.stem;
  if (s == "SV_ColoerWheel") return ColourWheel(c);
  if (s == "SV_ColoerSelector") {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, 4, 6);
          cairo_line_to(k, W - 4, H / 2);
          cairo_line_to(k, 4, H - 6);
          cairo_close_path(k);
        },
        pal::kWhite);
    return;
  }
  if (c.Has("TrimmerHair")) return Tuft(c);
  if (c.Has("SV_Trimmer")) return HeldTrimmer(p, W, H, c.n.size() >= 2);
  if (c.Has("SV_UseItem")) return SalonUse(c);
  if (c.Has("SV_MoveHair")) return SalonMoveHair(c);
  if (c.Has("SV_ItemThumb")) return SalonThumb(c);
  if (s == "SV_Panel") return Panel(c, pal::kPink);
  Fallback(c);
}

}  // namespace

ArtTable SalonArt() {
  return {
      {"SV_BG", [](const Ctx& c) { Background(c, kPlace); }},
      {"SV_Btn[0-9]+", ButtonPlate},
      // The panel's done button is the shared green tick (the bath and others use it too).
      {"SV_PanelDone", ChromeButton},
      {"SV_MainIcon[0-9]+(_1)?", [](const Ctx& c) { ToolIcon(c, kTools); }},
      {"SV_.*", Salon},
  };
}

}  // namespace biscuit::assets

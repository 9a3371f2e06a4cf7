// The salon: eye styles, face items, trimmer and hair tufts, hairstyles and the colour wheel.
#include <cmath>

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

const Things kTools = {{"👀"}, {"🕶"}, {nullptr, NarrowTrimmer}, {"💇"}};

// Salon: eye styles, face items, hairstyles (light grey so the wheel can tint them).
void SalonItem(const Ctx& c, int cat, int j, double x, double y, double w, double h, bool overlay) {
  const Painter& p = c.p;
  if (cat == 1) {
    double s = std::min(w / 170, h / 70);
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_translate(cr, x + w / 2 - 85 * s, y + h / 2 - 35 * s);
    cairo_scale(cr, s, s);
    PupilStyle(p, j, 41, 131, 34, 1.0);
    cairo_restore(cr);
  } else if (cat == 2) {
    static const char* kFace[10] = {"🕶", "👓", "🥸", "🎭", "🤡", "🦋", "🎀", "💋", "🌟", "😷"};
    p.Emoji(kFace[(j - 1) % 10], x + w / 2, y + h / 2, std::min(w * 0.7, h * 0.95));
  } else {
    // Hairstyle: a tuft on the crown, one silhouette per style.
    Rgb hair = {0.93, 0.92, 0.90};
    int style = (j - 1) % 10;
    auto tuft = [&](cairo_t* k) {
      int lobes = 3 + style % 4;
      double bw = w * (0.5 + 0.04 * (style % 3)), cx = x + w / 2, base = y + h * 0.92;
      cairo_move_to(k, cx - bw / 2, base);
      for (int i = 0; i < lobes; ++i) {
        double x0 = cx - bw / 2 + bw * i / lobes, x1 = cx - bw / 2 + bw * (i + 1) / lobes;
        double top = y + h * (0.1 + 0.25 * ((i + style) % 2) * (style % 2 ? 1 : 0.4));
        if (style >= 5) top = y + h * (0.05 + 0.1 * std::abs(i - lobes / 2.0) / lobes * 4);
        cairo_curve_to(k, x0, top, x1, top, x1, base - h * 0.2);
      }
      cairo_line_to(k, cx + bw / 2, base);
      cairo_close_path(k);
      if (style == 3 || style == 8) Ellipse(k, cx, y + h * 0.2, w * 0.14, h * 0.17);  // bun
      if (style == 4 || style == 9) {
        Ellipse(k, x + w * 0.14, y + h * 0.6, w * 0.1, h * 0.24);
        Ellipse(k, x + w * 0.86, y + h * 0.6, w * 0.1, h * 0.24);
      }
    };
    if (overlay) {
      p.Stroke(
          [&](cairo_t* k) {
            for (int i = 0; i < 3; ++i) {
              double cx = x + w * (0.38 + 0.12 * i);
              cairo_move_to(k, cx - 10, y + h * 0.55);
              cairo_curve_to(k, cx - 4, y + h * 0.4, cx + 6, y + h * 0.35, cx + 12, y + h * 0.36);
            }
          },
          pal::kWhite, 5, 0.9);
    } else {
      p.Shape(tuft, hair);
    }
  }
}

void SalonUse(const Ctx& c) {
  bool overlay = c.n.size() >= 3;
  SalonItem(c, c.N(0), c.N(1), 0, 0, c.W(), c.H(), overlay);
}

void SalonMoveHair(const Ctx& c) { SalonItem(c, 3, c.N(0), 0, 0, c.W(), c.H(), false); }

void SalonThumb(const Ctx& c) {
  Card(c, Cycle(c.N(1)));
  if (c.N(0) == 3) {
    SalonItem(c, 3, c.N(1), 8, 4, c.W() - 16, c.H() - 8, false);
  } else {
    SalonItem(c, c.N(0), c.N(1), 6, 6, c.W() - 12, c.H() - 12, false);
  }
}

void Salon(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  const std::string& s = c.stem;
  if (s == "SV_ColoerWheel") {
    for (int i = 0; i < 12; ++i) {
      double a0 = i * kPi / 6, a1 = a0 + kPi / 6;
      double hue = i / 12.0 * 6;
      int hi = static_cast<int>(hue);
      double f = hue - hi;
      Rgb col[6] = {{1, f, 0}, {1 - f, 1, 0}, {0, 1, f}, {0, 1 - f, 1}, {f, 0, 1}, {1, 0, 1 - f}};
      Rgb cc = Lighter(col[hi % 6], 0.25);
      p.Flat(
          [&](cairo_t* k) {
            cairo_move_to(k, W / 2, H / 2);
            cairo_arc(k, W / 2, H / 2, W / 2 - 6, a0, a1);
            cairo_close_path(k);
          },
          cc);
    }
    p.Stroke([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 6, H / 2 - 6); }, pal::kInk,
             p.line());
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W * 0.16, H * 0.16); }, pal::kWhite);
    return;
  }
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
  if (c.Has("SV_Trimmer") && !c.Has("Hair")) return Trimmer(p, 4, 2, W - 8, H - 4, c.n.size() >= 2);
  if (c.Has("TrimmerHair")) {
    Rgb col = c.N(0) % 2 ? pal::kFur : pal::kFurDark;
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, W * 0.2, H - 4);
          cairo_curve_to(k, W * 0.1, H * 0.4, W * 0.3, H * 0.1, W * 0.5, 4);
          cairo_curve_to(k, W * 0.6, H * 0.3, W * 0.9, H * 0.3, W * 0.8, H - 4);
          cairo_close_path(k);
        },
        col);
    return;
  }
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
      {"SV_MainIcon[0-9]+(_1)?", [](const Ctx& c) { ToolIcon(c, kTools); }},
      {"SV_.*", Salon},
  };
}

}  // namespace biscuit::assets

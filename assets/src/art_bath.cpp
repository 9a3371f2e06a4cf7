// The bath: tub, puppy in the tub, tools, bubbles, dirt, germs and toys.
#include <cmath>

#include "activities/bath/bath_tables.h"
#include "art.h"

namespace biscuit::assets {
namespace {

const Place kPlace = {
    "BV_BG", {0.62, 0.85, 0.98}, {0.90, 0.93, 0.98}, 0, {"🫧", "🪴", "🧴", "", "", "🧺"}};

void Dryer(const Painter& p, double x, double y, double w, double h) {
  p.Shape([&](cairo_t* cr) { RoundRect(cr, x + w * 0.22, y + h * 0.45, w * 0.2, h * 0.53, 8); },
          pal::kLilac);
  p.Shape(
      [&](cairo_t* cr) {
        RoundRect(cr, x + w * 0.05, y + h * 0.08, w * 0.68, h * 0.45, h * 0.22);
        RoundRect(cr, x + w * 0.7, y + h * 0.14, w * 0.26, h * 0.33, 6);
      },
      pal::kPink);
  p.Shape([&](cairo_t* cr) { Ellipse(cr, x + w * 0.25, y + h * 0.3, w * 0.1, h * 0.12); },
          pal::kWhite);
}

// ---------------------------------------------------------------------------------------
// The bath's things, each filling the box it is drawn into.

void Soap(const Painter& p, double x, double y, double w, double h) {
  // A pink bar seen a little from above: a lighter top face, a few bubbles on it.
  const double top = y + h * 0.22;
  p.Shape([&](cairo_t* k) { RoundRect(k, x + 3, top, w - 6, h - (top - y) - 5, h * 0.25); },
          Darker(pal::kPink, 0.12));
  p.Shape([&](cairo_t* k) { RoundRect(k, x + 3, top, w - 6, (h - (top - y)) * 0.62, h * 0.22); },
          Lighter(pal::kPink, 0.25), false);
  p.Flat([&](cairo_t* k) { RoundRect(k, x + w * 0.3, top + h * 0.1, w * 0.4, h * 0.16, h * 0.08); },
         pal::kWhite, 0.55);
  for (int i = 0; i < 3; ++i) {
    const double r = h * (0.13 - 0.025 * i), bx = x + w * (0.26 + 0.22 * i),
                 by = top - r * 0.35 + (i % 2) * r * 0.5;
    p.Shape([&](cairo_t* k) { Ellipse(k, bx, by, r, r); }, Lighter(pal::kSky, 0.7), false, true,
            0.95);
    p.Flat([&](cairo_t* k) { Ellipse(k, bx - r * 0.35, by - r * 0.35, r * 0.3, r * 0.22); },
           pal::kWhite);
  }
}

void Sponge(const Painter& p, double x, double y, double w, double h) {
  // A yellow sponge on a green scrub layer, with pores.
  p.Shape([&](cairo_t* k) { RoundRect(k, x + 3, y + h * 0.62, w - 6, h * 0.34, h * 0.14); },
          pal::kGreen);
  p.Shape([&](cairo_t* k) { RoundRect(k, x + 3, y + 3, w - 6, h * 0.66, h * 0.2); }, pal::kYellow);
  p.Flat(
      [&](cairo_t* k) {
        static constexpr double kPores[][3] = {
            {0.18, 0.25, 0.06}, {0.4, 0.18, 0.045},  {0.62, 0.3, 0.07}, {0.82, 0.2, 0.05},
            {0.3, 0.5, 0.055},  {0.55, 0.52, 0.045}, {0.78, 0.5, 0.06}, {0.12, 0.52, 0.04}};
        for (const auto& q : kPores)
          Ellipse(k, x + w * q[0], y + h * q[1], h * q[2] * 1.3, h * q[2]);
      },
      Darker(pal::kYellow, 0.25), 0.8);
}

void ShowerHead(const Painter& p, double x, double y, double w, double h) {
  // A hand shower hanging head down: the handle rises to the top right, the round face of the
  // head looks down at the bottom middle, where the water comes out.
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.58, y + h * 0.42);
        cairo_line_to(k, x + w * 0.86, y + 2);
        cairo_line_to(k, x + w * 0.98, y + h * 0.1);
        cairo_line_to(k, x + w * 0.72, y + h * 0.5);
        cairo_close_path(k);
      },
      pal::kGrey);
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.12, y + h * 0.62);
        cairo_curve_to(k, x + w * 0.12, y + h * 0.22, x + w * 0.88, y + h * 0.22, x + w * 0.88,
                       y + h * 0.62);
        cairo_close_path(k);
      },
      pal::kSky);
  p.Shape([&](cairo_t* k) { Ellipse(k, x + w * 0.5, y + h * 0.66, w * 0.42, h * 0.2); },
          pal::kWhite);
  p.Flat(
      [&](cairo_t* k) {
        for (int i = -2; i <= 2; ++i)
          for (int r = 0; r < 2; ++r)
            Ellipse(k, x + w * (0.5 + i * 0.14 * (r ? 0.7 : 1)), y + h * (0.63 + r * 0.07),
                    w * 0.025, w * 0.025);
      },
      pal::kBlue, 0.8);
  p.Flat(
      [&](cairo_t* k) {
        for (int i = -1; i <= 1; ++i)
          Drop(k, x + w * (0.5 + i * 0.2), y + h * 0.92, w * 0.07, h * 0.1);
      },
      pal::kSky, 0.85);
}

// A yellow rubber duck facing right.
void RubberDuck(const Painter& p, double x, double y, double w, double h) {
  const double s = std::min(w, h);
  const double cx = x + w / 2, by = y + h * 0.68;
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, cx - s * 0.46, by - s * 0.22);
        cairo_curve_to(k, cx - s * 0.5, by + s * 0.3, cx + s * 0.42, by + s * 0.34, cx + s * 0.44,
                       by - s * 0.02);
        cairo_curve_to(k, cx + s * 0.2, by - s * 0.1, cx - s * 0.2, by - s * 0.02, cx - s * 0.46,
                       by - s * 0.22);
        cairo_close_path(k);
      },
      pal::kYellow);
  p.Shape([&](cairo_t* k) { Ellipse(k, cx + s * 0.12, y + h * 0.36, s * 0.22, s * 0.21); },
          pal::kYellow);
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, cx + s * 0.3, y + h * 0.36);
        cairo_curve_to(k, cx + s * 0.42, y + h * 0.32, cx + s * 0.48, y + h * 0.38, cx + s * 0.47,
                       y + h * 0.42);
        cairo_curve_to(k, cx + s * 0.42, y + h * 0.46, cx + s * 0.34, y + h * 0.45, cx + s * 0.3,
                       y + h * 0.43);
        cairo_close_path(k);
      },
      pal::kOrange);
  p.Flat([&](cairo_t* k) { Ellipse(k, cx + s * 0.17, y + h * 0.31, s * 0.035, s * 0.04); },
         pal::kDark);
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, cx - s * 0.2, by + s * 0.0);
        cairo_curve_to(k, cx - s * 0.05, by + s * 0.12, cx + s * 0.12, by + s * 0.08, cx + s * 0.16,
                       by - s * 0.02);
      },
      Darker(pal::kYellow, 0.3), std::max(2.0, s * 0.03));
}

void Boat(const Painter& p, double x, double y, double w, double h) {
  const double s = std::min(w, h), cx = x + w / 2;
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, cx + s * 0.03, y + h * 0.1);
        cairo_line_to(k, cx + s * 0.36, y + h * 0.58);
        cairo_line_to(k, cx + s * 0.03, y + h * 0.58);
        cairo_close_path(k);
      },
      pal::kWhite);
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, cx - s * 0.03, y + h * 0.2);
        cairo_line_to(k, cx - s * 0.03, y + h * 0.58);
        cairo_line_to(k, cx - s * 0.3, y + h * 0.58);
        cairo_close_path(k);
      },
      pal::kYellow);
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, cx - s * 0.46, y + h * 0.62);
        cairo_line_to(k, cx + s * 0.46, y + h * 0.62);
        cairo_curve_to(k, cx + s * 0.38, y + h * 0.9, cx - s * 0.3, y + h * 0.9, cx - s * 0.46,
                       y + h * 0.62);
        cairo_close_path(k);
      },
      pal::kRed);
  p.Flat([&](cairo_t* k) { Ellipse(k, cx, y + h * 0.72, s * 0.05, s * 0.05); }, pal::kWhite);
}

void Whale(const Painter& p, double x, double y, double w, double h) {
  const double s = std::min(w, h), cx = x + w / 2, cy = y + h * 0.62;
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, cx - s * 0.44, cy);
        cairo_curve_to(k, cx - s * 0.44, cy - s * 0.34, cx + s * 0.3, cy - s * 0.34, cx + s * 0.3,
                       cy - s * 0.02);
        cairo_line_to(k, cx + s * 0.46, cy - s * 0.18);
        cairo_line_to(k, cx + s * 0.44, cy + s * 0.16);
        cairo_curve_to(k, cx + s * 0.2, cy + s * 0.26, cx - s * 0.44, cy + s * 0.3, cx - s * 0.44,
                       cy);
        cairo_close_path(k);
      },
      pal::kBlue);
  p.Flat([&](cairo_t* k) { Ellipse(k, cx - s * 0.1, cy + s * 0.12, s * 0.26, s * 0.09); },
         Lighter(pal::kSky, 0.5));
  p.Flat([&](cairo_t* k) { Ellipse(k, cx - s * 0.26, cy - s * 0.05, s * 0.04, s * 0.045); },
         pal::kDark);
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, cx - s * 0.12, cy - s * 0.28);
        cairo_curve_to(k, cx - s * 0.14, cy - s * 0.4, cx - s * 0.26, cy - s * 0.44, cx - s * 0.3,
                       cy - s * 0.4);
        cairo_move_to(k, cx - s * 0.12, cy - s * 0.28);
        cairo_curve_to(k, cx - s * 0.1, cy - s * 0.4, cx + s * 0.02, cy - s * 0.44, cx + s * 0.06,
                       cy - s * 0.4);
      },
      pal::kSky, std::max(3.0, s * 0.05));
}

void Shampoo(const Painter& p, double x, double y, double w, double h) {
  // A pink bottle with a white flip cap and a label with a drop on it.
  const double bw = std::min(w * 0.8, h * 0.62), cx = x + w / 2;
  p.Shape([&](cairo_t* k) { RoundRect(k, cx - bw * 0.22, y + 3, bw * 0.44, h * 0.2, bw * 0.1); },
          pal::kWhite);
  p.Shape([&](cairo_t* k) { RoundRect(k, cx - bw / 2, y + h * 0.18, bw, h * 0.8 - 3, bw * 0.3); },
          pal::kPink);
  p.Shape([&](cairo_t* k) { RoundRect(k, cx - bw * 0.34, y + h * 0.42, bw * 0.68, h * 0.36, 6); },
          pal::kWhite, false);
  p.Flat([&](cairo_t* k) { Drop(k, cx, y + h * 0.6, bw * 0.28, h * 0.2); }, pal::kSky);
}

const Things kTools = {{nullptr, Soap},       {nullptr, Sponge},  {nullptr, ShowerHead},
                       {nullptr, RubberDuck}, {nullptr, Shampoo}, {nullptr, SkyTowel},
                       {nullptr, Dryer}};
constexpr ThingFn kToys[3] = {RubberDuck, Boat, Whale};

// The shower head a child takes from above the tub: big, on a soft glow that says "take me",
// its nozzle face ending just above where the bath starts its spray.
void HeldShowerHead(const Ctx& c) {
  const Painter& p = c.p;
  // The glow and ring of a lit, ready tool.
  p.Flat([&](cairo_t* k) { Ellipse(k, c.W() / 2, c.H() / 2, c.W() / 2 - 1, c.H() / 2 - 1); },
         pal::kWhite, 0.6);
  p.Stroke([&](cairo_t* k) { Ellipse(k, c.W() / 2, c.H() / 2, c.W() / 2 - 4, c.H() / 2 - 4); },
           pal::kYellow, 5, 0.9);
  // The face's rim lies at 0.86 of the box's height: 6 px above the spray.
  const double sprayY = c.H() - bath::kSprayAt.y;
  const double boxH = (sprayY - 6 - 4) / 0.86;
  ShowerHead(p, 8, 4, c.W() - 16, boxH);
}

void HeldTool(const Ctx& c) {
  const Painter& p = c.p;
  if (c.Has("BV_UseTool3")) return HeldShowerHead(c);
  if (c.Has("BV_UseTool5_1")) {  // the bottle tipped over on its side, cap to the left
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_translate(cr, c.W() / 2, c.H() / 2);
    cairo_rotate(cr, -kPi / 2);
    Shampoo(p, -c.H() / 2, -c.W() / 2, c.H(), c.W());
    cairo_restore(cr);
    return;
  }
  if (c.Has("BV_UseTool6")) {
    Towel(p, 4, 4, c.W() - 8, c.H() - 8, pal::kSky);
    return;
  }
  if (c.Has("BV_UseTool7")) {
    Dryer(p, 4, 4, c.W() - 8, c.H() - 8);
    return;
  }
  DrawThing(p, ThingAt(kTools, c.N(0)), 2, 2, c.W() - 4, c.H() - 4);
}

void Bubble(const Ctx& c) {
  const Painter& p = c.p;
  double r = std::min(c.W(), c.H()) / 2 - 3;
  p.Flat([&](cairo_t* k) { Ellipse(k, c.W() / 2, c.H() / 2, r, r); }, Lighter(pal::kSky, 0.6),
         0.45);
  p.Stroke([&](cairo_t* k) { Ellipse(k, c.W() / 2, c.H() / 2, r, r); }, pal::kWhite, 2.5, 0.95);
  p.Flat([&](cairo_t* k) { Ellipse(k, c.W() * 0.36, c.H() * 0.34, r * 0.25, r * 0.16); },
         pal::kWhite, 0.9);
  if (c.Has("Shop") || c.Has("Spunch") || c.Has("ShampooBubble")) {
    for (int i = 0; i < 3; ++i) {
      double a = i * 2.1, rr = r * 0.35;
      p.Flat(
          [&](cairo_t* k) {
            Ellipse(k, c.W() / 2 + r * 0.55 * std::cos(a), c.H() / 2 + r * 0.55 * std::sin(a), rr,
                    rr);
          },
          pal::kWhite, 0.6);
    }
  }
}

void Germ(const Ctx& c) {
  const Painter& p = c.p;
  static constexpr Rgb kGerm[3] = {pal::kGreen, pal::kLilac, pal::kOrange};
  int j = c.N(0);
  Rgb col = kGerm[(j - 1) % 3];
  double cx = c.W() / 2, cy = c.H() / 2, r = c.W() * 0.33;
  p.Shape(
      [&](cairo_t* k) {
        int spikes = 7 + j;
        cairo_new_sub_path(k);
        for (int i = 0; i <= spikes * 8; ++i) {
          double a = i * 2 * kPi / (spikes * 8);
          double rr = r * (1 + 0.18 * std::cos(spikes * a));
          cairo_line_to(k, cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
        cairo_close_path(k);
      },
      col);
  for (double dx : {-0.3, 0.3}) {
    p.Shape([&](cairo_t* k) { Ellipse(k, cx + dx * r, cy - r * 0.15, r * 0.22, r * 0.26); },
            pal::kWhite, false);
    p.Flat([&](cairo_t* k) { Ellipse(k, cx + dx * r, cy - r * 0.1, r * 0.1, r * 0.12); },
           pal::kDark);
  }
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, cx - r * 0.3, cy + r * 0.35);
        cairo_curve_to(k, cx - r * 0.1, cy + r * 0.2, cx + r * 0.1, cy + r * 0.5, cx + r * 0.3,
                       cy + r * 0.35);
      },
      pal::kInk, 3);
}

// Wet fur: six pictures share one centre on the puppy's muzzle (the table's splash places are a
// few points apart), so each carries three small drops on a ring round the chin and cheeks; the
// six together spread eighteen drops over the lower half of the face and leave the eyes, nose and
// mouth clear.
void Splash(const Ctx& c) {
  const Painter& p = c.p;
  const int j = c.N(0);
  const double cx = c.W() / 2, cy = c.H() / 2, s = std::min(c.W(), c.H());
  for (int k = 0; k < 3; ++k) {
    const int slot = k * 6 + (j - 1) % 6;  // 0..17, spread from the left cheek round to the right
    const double a = kPi * (-0.06 + 1.12 * slot / 17.0);
    const double r = s * (0.36 + 0.035 * ((slot * 7) % 3));
    const double x = cx - r * std::cos(a), y = cy + r * std::sin(a), d = s * 0.07;
    p.Shape([&](cairo_t* q) { Drop(q, x, y, d, d * 1.4); }, Lighter(pal::kSky, 0.25), false, true,
            0.9);
    p.Flat([&](cairo_t* q) { Ellipse(q, x - d * 0.15, y + d * 0.1, d * 0.13, d * 0.2); },
           pal::kWhite, 0.9);
  }
}

// The tub's three pictures share one centre on the stage; in the water picture's pixels the
// tub back's basin is the ellipse (270, 100) 270 x 90 and the front's rim runs along y = 25.
// The water fills the basin below its surface and inside the front's bowl, short of every
// edge by more than the waves move it, so none of it shows outside the tub.
void TubWater(const Ctx& c) {
  const Painter& p = c.p;
  cairo_t* cr = p.cr();
  constexpr double kSurface = 14, kMargin = 7;
  auto basin = [](cairo_t* k) { Ellipse(k, 270, 100, 270, 90); };
  auto bowl = [](cairo_t* k) {
    cairo_move_to(k, -24, 25);
    cairo_line_to(k, 564, 25);
    cairo_curve_to(k, 550, 175, -10, 175, -24, 25);
    cairo_close_path(k);
  };
  cairo_save(cr);
  bowl(cr);
  cairo_rectangle(cr, -30, kSurface, 600, 11);  // the strip above the rim, inside the basin
  cairo_clip(cr);
  basin(cr);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, kSurface, c.W(), c.H());
  cairo_clip(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, kSurface, 0, 150);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.55, 0.82, 0.98, 0.85);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.36, 0.66, 0.95, 0.85);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, 0, kSurface + 3);
        for (double x = 0; x < c.W(); x += 36)
          cairo_curve_to(k, x + 9, kSurface - 2, x + 27, kSurface + 8, x + 36, kSurface + 3);
      },
      pal::kWhite, 4, 0.85);
  cairo_restore(cr);
  // Keep clear of the edges the waves could push past.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_set_line_width(cr, 2 * kMargin);
  basin(cr);
  cairo_stroke(cr);
  bowl(cr);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Bath(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  const std::string& s = c.stem;
  if (s == "BV_Charecter") {
    // Head and shoulders peeking from the tub; the head (ears included) spans the picture's
    // width less a margin, so no ear is cut by the picture's sides.
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.85, W * 0.42, H * 0.3); }, pal::kFur);
    Head(p, W / 2, 122, (W / 2 - 6) / 146.0, true);
    return;
  }
  if (s == "BV_GermsPopupChar") {
    Head(p, W / 2, H * 0.52, (W / 2 - 8) / 146.0, true);
    return;
  }
  if (s == "BV_TubBack") {
    // The tub's outside, and its basin only where it shows above the front's rim (row 75 of
    // this picture): below the rim the front hides it, and under the front's bowl the tub's
    // white outside shows, not a second pool of water.
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.55, W / 2 - 6, H * 0.4); }, pal::kWhite);
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, W, 80);
    cairo_clip(cr);
    p.Flat([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.5, W / 2 - 30, H * 0.3); },
           Lighter(pal::kSky, 0.4));
    cairo_restore(cr);
    return;
  }
  if (s == "BV_TubFront") {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, 6, 10);
          cairo_line_to(k, W - 6, 10);
          cairo_curve_to(k, W - 20, H - 10, 20, H - 10, 6, 10);
          cairo_close_path(k);
        },
        pal::kWhite);
    p.Flat(
        [&](cairo_t* k) {
          for (int i = 0; i < 5; ++i) Ellipse(k, W * (0.2 + 0.15 * i), H * 0.45, 14, 14);
        },
        pal::kSky, 0.7);
    return;
  }
  if (s == "BV_TubWater") return TubWater(c);
  if (s == "BV_Shampoo") {
    p.Shape([&](cairo_t* k) { Cloud(k, W / 2, H / 2, W - 8, H - 12); }, pal::kPink, true, true,
            0.95);
    return;
  }
  if (s == "BV_ProgressBack") return Bar(c, pal::kSky, true);
  if (s == "BV_ProgressFront") return Bar(c, pal::kGreen, false);
  if (s == "BV_ProgressStar") return StarPic(c);
  if (s == "BV_DoneSign") return DoneSign(c);
  if (s == "BV_Panel") return Panel(c, pal::kSky);
  if (s == "BV_GermsPopup") return Popup(c);
  if (c.Has("BodyDirt")) return Dirt(c);
  if (c.Has("BubbleMove") || c.Has("Bubble")) return Bubble(c);
  if (c.Has("ShowerSplash")) return Splash(c);
  if (s == "BV_ShampooDrop") return WaterDrop(c);
  if (c.Has("Germs")) return Germ(c);
  if (c.Has("BV_ToyDrop") || c.Has("BV_Toy")) {
    kToys[(c.N(0) - 1 + 3) % 3](p, 4, 4, W - 8, H - 8);
    if (c.Has("Drop")) {  // wet from the water: a shine of drops on it and two falling off
      for (int i = 0; i < 4; ++i)
        p.Shape(
            [&](cairo_t* k) { Drop(k, W * (0.28 + 0.15 * i), H * (0.5 + 0.06 * (i % 2)), 8, 11); },
            Lighter(pal::kSky, 0.3), false, true, 0.9);
      for (int i = 0; i < 2; ++i)
        p.Shape([&](cairo_t* k) { Drop(k, W * (0.36 + 0.3 * i), H * 0.9, 7, 10); }, pal::kSky,
                false, true, 0.9);
    }
    return;
  }
  Fallback(c);
}

}  // namespace

ArtTable BathArt() {
  return {
      {"BV_BG", [](const Ctx& c) { Background(c, kPlace); }},
      {"BV_PanelBtn[0-9]+", ButtonPlate},
      {"BV_ToolImg[0-9]+(_1)?", [](const Ctx& c) { ToolIcon(c, kTools, false, 0.05); }},
      {"BV_UseTool[0-9_]*", HeldTool},
      {"BV_.*", Bath},
  };
}

}  // namespace biscuit::assets

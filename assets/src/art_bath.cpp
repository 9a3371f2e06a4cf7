// The bath: tub, puppy in the tub, tools, bubbles, dirt, germs and toys.
#include <cmath>

#include "art.h"

namespace biscuit::assets {
namespace {

const Place kPlace = {"BV_BG",
                      {0.62, 0.85, 0.98},
                      {0.90, 0.93, 0.98},
                      0,
                      {"🪞", "🪴", "🧴", "🫧", "🦆", "🧺"}};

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

const Things kTools = {{"🧼"},        {"🧽"}, {"🚿"}, {"🦆"}, {"🧴"}, {nullptr, SkyTowel},
                       {nullptr, Dryer}};

void HeldTool(const Ctx& c) {
  const Painter& p = c.p;
  if (c.Has("BV_UseTool5_1")) {
    p.Emoji("🧴", c.W() / 2, c.H() / 2, c.H() * 0.95, -1.8);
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

void Splash(const Ctx& c) {
  const Painter& p = c.p;
  int j = c.N(0);
  for (int i = 0; i < 6; ++i) {
    double a = i * 1.05 + j * 0.4;
    double d = std::min(c.W(), c.H()) * (0.18 + 0.07 * ((i + j) % 3));
    double x = c.W() / 2 + d * std::cos(a), y = c.H() / 2 + d * std::sin(a);
    double s = std::min(c.W(), c.H()) * (0.12 + 0.03 * (i % 2));
    p.Shape([&](cairo_t* k) { Drop(k, x, y, s, s * 1.4); }, Lighter(pal::kSky, 0.2), false, true,
            0.85);
  }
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
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.55, W / 2 - 6, H * 0.4); }, pal::kWhite);
    p.Flat([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.5, W / 2 - 30, H * 0.3); },
           Lighter(pal::kSky, 0.4));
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
  if (s == "BV_TubWater") {
    p.Flat([&](cairo_t* k) { RoundRect(k, 0, 10, W, H - 10, 30); }, pal::kSky, 0.6);
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, 10, 20);
          for (double x = 10; x < W - 10; x += 40)
            cairo_curve_to(k, x + 10, 10, x + 30, 30, x + 40, 20);
        },
        pal::kWhite, 4, 0.8);
    return;
  }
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
    static const char* kToys[3] = {"🦆", "🐳", "⛵"};
    EmojiItem(c, kToys, 3, c.N(0), false);
    if (c.Has("Drop"))
      for (int i = 0; i < 3; ++i)
        p.Shape([&](cairo_t* k) { Drop(k, W * (0.25 + 0.25 * i), H * 0.88, 9, 14); }, pal::kSky,
                false);
    return;
  }
  Fallback(c);
}

}  // namespace

ArtTable BathArt() {
  return {
      {"BV_BG", [](const Ctx& c) { Background(c, kPlace); }},
      {"BV_PanelBtn[0-9]+", ButtonPlate},
      {"BV_ToolImg[0-9]+(_1)?", [](const Ctx& c) { ToolIcon(c, kTools); }},
      {"BV_UseTool[0-9_]*", HeldTool},
      {"BV_.*", Bath},
  };
}

}  // namespace biscuit::assets

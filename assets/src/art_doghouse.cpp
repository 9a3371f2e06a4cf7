// The dog house: the house, its rubbish, washing and repairs, and its decorations.
#include <cmath>

#include "art.h"

namespace biscuit::assets {
namespace {

const Place kGarden = {"DH_BG1", {}, {}, 4, {"🌷", "🌼", "🍄", "🦋", "🐝", "🌻"}};

const Place kSkyPlace = {"DH_BG2", {}, {}, 3, {"🐦"}};

const Things kTools = {{"🗑"}, {"🚿"},   {nullptr, SkyTowel}, {"🔨"}, {"🏠"}, {"🎨"},
                       {"🪧"}, {"🧶"}};
const char* const kRubbish[5] = {"🥤", "🍌", "📰", "🧦", "🍂"};

void HeldTool(const Ctx& c) {
  const Painter& p = c.p;
  if (c.Has("DH_Tool2")) {
    Towel(p, 4, 4, c.W() - 8, c.H() - 8, pal::kYellow);
    return;
  }
  if (c.Has("DH_Tool1")) {  // long hose with a nozzle on the left
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, c.W() - 4, c.H() * 0.8);
          cairo_curve_to(k, c.W() * 0.6, c.H() * 0.95, c.W() * 0.4, c.H() * 0.2, 90, c.H() * 0.45);
        },
        pal::kInk, 30);
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, c.W() - 4, c.H() * 0.8);
          cairo_curve_to(k, c.W() * 0.6, c.H() * 0.95, c.W() * 0.4, c.H() * 0.2, 90, c.H() * 0.45);
        },
        pal::kGreen, 22);
    p.Shape([&](cairo_t* k) { RoundRect(k, 10, c.H() * 0.45 - 24, 100, 48, 16); }, pal::kYellow);
    return;
  }
  if (c.Has("DH_Tool3")) {
    p.Emoji("🔨", c.W() / 2, c.H() / 2, c.H() * 0.9, c.n.size() >= 2 ? -0.6 : 0);
    return;
  }
  DrawThing(p, ThingAt(kTools, c.N(0)), 2, 2, c.W() - 4, c.H() - 4);
}

// Dog house decorations: roofs, walls, signs and doormats.
void HouseDeco(const Ctx& c, int a, int j, double x, double y, double w, double h) {
  const Painter& p = c.p;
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
        j == 0 ? pal::kYellow : col);
    p.Stroke(
        [&](cairo_t* k) {
          for (double xx = x + w * 0.12; xx < x + w - 10; xx += w * 0.12) {
            cairo_move_to(k, xx, y + 10);
            cairo_line_to(k, xx, y + h - 12);
          }
        },
        Darker(j == 0 ? pal::kYellow : col, 0.15), 2);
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
    p.Emoji(kSigns[(j - 1 + 5) % 5], x + w / 2, y + h / 2 - 2, std::min(w, h) * 0.5);
  } else {
    p.Shape([&](cairo_t* k) { RoundRect(k, x + 4, y + 4, w - 8, h - 10, h * 0.3); }, col);
    p.Flat(
        [&](cairo_t* k) {
          for (int i = 0; i < 5; ++i)
            Ellipse(k, x + w * (0.15 + i * 0.175), y + h / 2 - 2, h * 0.14, h * 0.14);
        },
        pal::kWhite, 0.7);
  }
}

void DogHouse(const Ctx& c) {
  if (c.Has("DH_UseItem")) return HouseDeco(c, c.N(0), c.N(1), 0, 0, c.W(), c.H());
  if (c.Has("DH_DecorateThumb")) {
    Card(c, Cycle(c.N(1)));
    return HouseDeco(c, c.N(0), c.N(1), 10, 5, c.W() - 20, c.H() - 12);
  }
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  if (c.Has("HouseVel")) {
    int st = c.N(0);
    if (st == 1) {
      p.Shape(
          [&](cairo_t* k) {
            cairo_move_to(k, 30, 40);
            cairo_line_to(k, 80, 20);
            cairo_line_to(k, 150, 50);
            cairo_line_to(k, 140, 130);
            cairo_line_to(k, 70, 150);
            cairo_line_to(k, 25, 110);
            cairo_close_path(k);
          },
          pal::kDark);
      p.Stroke(
          [&](cairo_t* k) {
            cairo_move_to(k, 40, 60);
            cairo_line_to(k, 130, 120);
            cairo_move_to(k, 60, 130);
            cairo_line_to(k, 120, 45);
          },
          pal::kBrown, 10);
    } else {
      p.Shape([&](cairo_t* k) { RoundRect(k, 30, 30, 120, 110, 14); }, pal::kBrown);
      int nails = st == 2 ? 2 : 4;
      for (int i = 0; i < nails; ++i)
        p.Flat([&](cairo_t* k) { Ellipse(k, i % 2 ? 135 : 45, i < 2 ? 45 : 125, 5, 5); },
               pal::kGrey);
      if (st == 3) p.Emoji("✨", 150, 30, 40);
    }
    return;
  }
  if (c.Has("DustbinBack") || c.Has("DustbinFront")) {
    bool front = c.Has("Front");
    if (!front) {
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
  if (c.Has("DustbinItem")) return EmojiItem(c, kRubbish, 5, c.N(0), false);
  if (c.Has("TowelDirt")) return Dirt(c);
  if (c.Has("Tree")) {
    p.Shape([&](cairo_t* k) { RoundRect(k, W * 0.42, H * 0.5, W * 0.16, H * 0.5, 12); },
            pal::kBrown);
    auto crown = [&](cairo_t* k) {
      Ellipse(k, W / 2, H * 0.3, W * 0.45, H * 0.26);
      Ellipse(k, W * 0.3, H * 0.45, W * 0.25, H * 0.14);
      Ellipse(k, W * 0.7, H * 0.45, W * 0.25, H * 0.14);
    };
    p.Stroke(crown, pal::kInk, p.line() * 2);
    p.Shape(crown, pal::kGreen, false, false);
    for (int i = 0; i < 4; ++i) p.Emoji("🍎", W * (0.3 + 0.14 * i), H * (0.25 + 0.08 * (i % 2)), 30);
    return;
  }
  if (c.Has("WaterSplash")) return WaterDrop(c);
  if (c.Has("DH_MainIcon7_1")) {
    Plate(c, pal::kGreen, true);
    c.p.Emoji("🪧", W / 2, H / 2, W * 0.6);
    return;
  }
  Fallback(c);
}

}  // namespace

ArtTable DogHouseArt() {
  return {
      {"DH_BG1", [](const Ctx& c) { Background(c, kGarden); }},
      {"DH_BG2", [](const Ctx& c) { Background(c, kSkyPlace); }},
      {"DH_Btn[0-9]+", ButtonPlate},
      {"DH_MainIcon[0-9]+(_1)?", [](const Ctx& c) { ToolIcon(c, kTools); }},
      {"DH_Tool[0-9_]*", HeldTool},
      {"DH_.*", DogHouse},
  };
}

}  // namespace biscuit::assets

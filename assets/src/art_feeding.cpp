// The feeding scene and its cake corner: bowls, food, treats, juice, oven and cake.
#include <cmath>

#include "art.h"

namespace biscuit::assets {
namespace {

const Place kKitchen = {
    "EV_BG1", {1.0, 0.88, 0.72}, {0.86, 0.66, 0.48}, 0, {"🍳", "🪴", "🧁", "🍎", "🥕"}};

const Place kBakery = {
    "EV_BG2", {1.0, 0.92, 0.80}, {0.80, 0.60, 0.44}, 2, {"🧁", "🍰", "🍓", "🥛"}};

const Things kTools = {{"🥣"}, {"🦴"}, {"🥫"}, {"🎂"}, {"🧃"}};
const char* const kTreats[5] = {"🦴", "🍪", "🧀", "🍖", "🥕"};
const char* const kFoods[5] = {"🥩", "🍗", "🐟", "🥚", "🍚"};

void HeldTool(const Ctx& c) {
  const Painter& p = c.p;
  int i = c.N(0);
  if (c.Has("EV_Cake_Tool") || c.Has("EV_Cake_UseTool")) {
    static const char* kCake[4] = {"📦", "🧂", "🫖", "🥄"};
    double rot = c.Has("UseTool") ? -2.2 : 0;
    if (c.Has("UseTool3")) rot = c.n.size() >= 2 && c.N(1) == 1 ? -1.2 : 0;
    p.Emoji(kCake[(i - 1) % 4], c.W() / 2, c.H() / 2, std::min(c.W(), c.H()) * 0.92, rot);
    return;
  }
  DrawThing(p, ThingAt(kTools, i), 2, 2, c.W() - 4, c.H() - 4);
}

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
    p.Emoji(j % 2 ? "🐾" : "🦴", x + w / 2, y + h * 0.68, h * 0.3);
  } else {
    p.Shape([&](cairo_t* k) { Ellipse(k, x + w / 2, y + h * 0.42, w * 0.46, h * 0.2); },
            Darker(col, 0.3));
  }
}

void Feeding(const Ctx& c) {
  int a = c.N(0), j = c.N(1);
  if (c.Has("EV_ItemThumb")) {
    Card(c, Cycle(j));
    if (a == 1) {
      Bowl(c, j, false, 10, 4, c.W() - 20, c.H() - 8);
      Bowl(c, j, true, 10, 4, c.W() - 20, c.H() - 8);
    } else if (a == 2) {
      c.p.Emoji(kTreats[(j - 1) % 5], c.W() / 2, c.H() / 2, c.H() * 0.75);
    } else if (a == 3) {
      c.p.Emoji(kFoods[(j - 1) % 5], c.W() / 2, c.H() / 2, c.H() * 0.75);
    } else {
      c.p.Emoji("🧃", c.W() / 2, c.H() / 2, c.H() * 0.75);
      c.p.Flat([&](cairo_t* k) { Ellipse(k, c.W() * 0.75, c.H() * 0.3, 8, 8); }, Cycle(j));
    }
    return;
  }
  // EV_UseItem a_j (and a_j_1 front rim of the bowl).
  if (a == 1) {
    Bowl(c, j, c.n.size() >= 3, 2, 2, c.W() - 4, c.H() - 4);
  } else if (a == 2) {
    c.p.Emoji(kTreats[(j - 1) % 5], c.W() / 2, c.H() / 2, std::min(c.W(), c.H()) * 0.92);
  } else if (a == 3) {
    const Painter& p = c.p;
    p.Shape([&](cairo_t* k) { RoundRect(k, 6, 10, c.W() - 12, c.H() - 16, 14); }, Cycle(j));
    p.Stroke(
        [&](cairo_t* k) {
          for (double x = 12; x < c.W() - 8; x += 10) {
            cairo_move_to(k, x, 6);
            cairo_line_to(k, x, 16);
          }
        },
        Darker(Cycle(j), 0.2), 3);
    p.Flat([&](cairo_t* k) { Ellipse(k, c.W() / 2, c.H() * 0.55, c.W() * 0.34, c.W() * 0.34); },
           pal::kWhite);
    p.Emoji(kFoods[(j - 1) % 5], c.W() / 2, c.H() * 0.55, c.W() * 0.5);
  } else {
    const Painter& p = c.p;
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, 8, 14);
          cairo_line_to(k, c.W() - 8, 14);
          cairo_line_to(k, c.W() - 16, c.H() - 4);
          cairo_line_to(k, 16, c.H() - 4);
          cairo_close_path(k);
        },
        pal::kWhite, true, true, 0.7);
    p.Flat(
        [&](cairo_t* k) {
          cairo_move_to(k, 12, c.H() * 0.35);
          cairo_line_to(k, c.W() - 12, c.H() * 0.35);
          cairo_line_to(k, c.W() - 18, c.H() - 8);
          cairo_line_to(k, 18, c.H() - 8);
          cairo_close_path(k);
        },
        Cycle(j + 5));
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, c.W() * 0.6, c.H() * 0.5);
          cairo_line_to(k, c.W() * 0.75, 6);
        },
        pal::kRed, 5);
  }
}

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
  Rgb col = Mix(pal::kBrown, Cycle(j), 0.35);
  for (int i = 0; i < 14; ++i) {
    double fx = x + w * (0.12 + 0.76 * std::fmod(i * 0.37, 1.0));
    double fy =
        y + h * (0.35 + 0.45 * std::fmod(i * 0.61, 1.0)) - h * 0.2 * std::sin((fx - x) / w * kPi);
    c.p.Shape([&](cairo_t* k) { Ellipse(k, fx, fy, w * 0.06, h * 0.12); }, col, false);
  }
}

// Pouring animations: the pack (or bowl) tilts more and the stream grows frame by frame.
void PourFrame(const Ctx& c, int frame, int frames, const std::string& glyph, Rgb stream) {
  double t = frames > 1 ? (frame - 1.0) / (frames - 1.0) : 1;
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  double len = H * (0.15 + 0.6 * t);
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, W * 0.55, H * 0.35);
        cairo_curve_to(k, W * 0.6, H * 0.35 + len * 0.4, W * 0.58, H * 0.35 + len * 0.8, W * 0.58,
                       H * 0.35 + len);
      },
      stream, 10 + 6 * t);
  p.Emoji(glyph, W * 0.38, H * 0.28, std::min(W, H) * 0.5, -0.5 - 1.2 * t);
}

void Cake(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  const std::string& s = c.stem;
  if (s == "EV_Cake_OvenBody" || s == "EV_Cake_OvenOff" || s == "EV_Cake_OvenOn") {
    if (s == "EV_Cake_OvenOn") {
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
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, 6, H * 0.3);
          cairo_line_to(k, W - 6, H * 0.3);
          cairo_curve_to(k, W - 10, H, 10, H, 6, H * 0.3);
          cairo_close_path(k);
        },
        pal::kSky);
    p.Flat([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.3, W / 2 - 8, H * 0.12); },
           Darker(pal::kSky, 0.3));
    return;
  }
  if (c.Has("BowelFront")) {
    p.Shape([&](cairo_t* k) { RoundRect(k, 3, H * 0.3, W - 6, H * 0.4, H * 0.2); },
            Lighter(pal::kSky, 0.2));
    return;
  }
  if (c.Has("BowelItem") || c.Has("BowelWater")) {
    Rgb col = c.Has("Water") ? pal::kSky : (c.N(0) == 1 ? pal::kCream : pal::kYellow);
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 4, H / 2 - 6); }, col, false, true,
            0.9);
    return;
  }
  if (c.Has("ProgressBack")) return Bar(c, pal::kOrange, true);
  if (c.Has("ProgressFront")) return Bar(c, pal::kOrange, false);
  if (c.Has("CakeAnim")) return PourFrame(c, c.N(0), 7, "🥣", pal::kYellow);
  Fallback(c);
}

void Feed(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  if (c.Has("EV_BowelItem")) return FoodInBowl(c, c.N(0), 4, 4, W - 8, H - 8);
  if (c.Has("EV_SpoonItem")) return FoodInBowl(c, c.N(0), 2, 2, W - 4, H - 4);
  if (c.Has("EV_FoodAnim"))
    return PourFrame(c, c.N(1), 4, kFoods[(c.N(0) - 1) % 5], Mix(pal::kBrown, Cycle(c.N(0)), 0.3));
  if (c.stem == "EV_Spoon") {
    p.Shape(
        [&](cairo_t* k) {
          RoundRect(k, 4, H / 2 - 7, W * 0.6, 14, 7);
          Ellipse(k, W * 0.78, H / 2, W * 0.2, H / 2 - 4);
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

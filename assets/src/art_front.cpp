// The front screens: splash, main menu and level select.
#include <cmath>

#include "art.h"

namespace biscuit::assets {
namespace {

const Place kSky = {"MS_Sky", {}, {}, 3, {"🐦", "🎈"}};

const Place kGrass = {"MS_Grass", {}, {}, 4, {"🌼", "🌷", "🦋", "🌻", "🐞", "🍄"}};

const Place kLevelPlace = {"Level_BG", {}, {}, 3, {"", "🎈", "🌼", "🌷"}, true};

const Place kSplashPlace = {"SplashScreen_BG", {}, {}, 3, {"", "🦴", "🌼"}, true};

void LevelCard(const Ctx& c) {
  static const char* kGlyph[8] = {"🛁", "👗", "🍖", "✂️", "🩺", "🏠", "🧸", "🏥"};
  static const char* kName[8] = {"Bath", "Dress up",  "Food", "Salon",
                                 "Vet",  "Dog house", "Play", "Doctor"};
  int i = c.N(0) % 8;
  Rgb col = Cycle(i + 1);
  const Painter& p = c.p;
  p.Shape([&](cairo_t* k) { RoundRect(k, 8, 8, c.W() - 16, c.H() - 18, 40); }, col);
  // The play button covers the bottom fifth of the card; the name sits clear above it.
  p.Flat([&](cairo_t* k) { RoundRect(k, 28, 28, c.W() - 56, c.H() * 0.55, 28); }, pal::kWhite,
         0.85);
  p.Emoji(kGlyph[i], c.W() / 2, 28 + c.H() * 0.275, c.H() * 0.34);
  p.Label(kName[i], c.W() / 2, c.H() * 0.695, 38, pal::kWhite);
}

void Title(const Ctx& c) {
  c.p.Label("Biscuit", c.W() / 2, c.H() * 0.42, c.H() * 0.42, pal::kOrange);
  c.p.Label("puppy care", c.W() / 2, c.H() * 0.82, c.H() * 0.16, pal::kSky);
  c.p.Emoji("🐾", c.W() * 0.9, c.H() * 0.2, c.H() * 0.25);
  c.p.Emoji("🦴", c.W() * 0.1, c.H() * 0.2, c.H() * 0.25);
}

void Menu(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  const std::string& s = c.stem;
  if (s == "MS_Charecter") return WholePuppy(c, 0.50, W / 2, H - 116);
  if (s == "MS_CharecterShadow") return SoftShadow(c);
  if (s == "MS_Cloud")
    return p.Shape([&](cairo_t* k) { Cloud(k, W / 2, H / 2, W - 12, H - 12); }, pal::kWhite, false);
  if (s == "MS_PlayBtnBack" || s == "LS_PlayBakc") {
    p.Shape([&](cairo_t* k) { RoundRect(k, 6, 6, W - 12, H - 16, std::min(W, H) * 0.45); },
            pal::kOrange);
    p.Flat([&](cairo_t* k) { RoundRect(k, 16, 16, W - 32, H - 36, std::min(W, H) * 0.38); },
           pal::kYellow, 0.6);
    return;
  }
  if (s == "MS_PlayBtnFront") return ChromeButton(c);  // the round play face, like every button
  if (s == "MS_Title" || s == "SplashScreen_Title") return Title(c);
  if (s == "SplashScreen_Loading") return Text(c, "Loading", pal::kOrange, H * 0.55);
  if (s == "SplashScreen_PBack") return Bar(c, pal::kOrange, true);
  if (s == "SplashScreen_PFill") return Bar(c, pal::kOrange, false);
  Fallback(c);
}

}  // namespace

ArtTable FrontArt() {
  return {
      {"MS_Sky", [](const Ctx& c) { Background(c, kSky); }},
      {"MS_Grass", [](const Ctx& c) { Background(c, kGrass); }},
      {"Level_BG", [](const Ctx& c) { Background(c, kLevelPlace); }},
      {"SplashScreen_BG", [](const Ctx& c) { Background(c, kSplashPlace); }},
      {"LS_Level[0-9]+", LevelCard},
      {"MS_.*|LS_PlayBakc|SplashScreen_.*", Menu},
  };
}

}  // namespace biscuit::assets

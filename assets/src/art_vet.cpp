// The vet check-up: seated puppy, treatment tools, thorns, nails, bandages and medicine.
#include <cmath>

#include "art.h"

namespace biscuit::assets {
namespace {

const Place kPlace = {
    "CV_BG", {0.78, 0.95, 0.86}, {0.95, 0.92, 0.85}, 1, {"🩺", "🪴", "🧸", "💊", "❤️"}};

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

const Things kTools = {{nullptr, Tweezers},
                       {nullptr, SkyTowel},
                       {nullptr, NarrowDropper},
                       {"🐾"},
                       {"🧴"},
                       {"🩹"},
                       {"🌡"},
                       {"🩺"},
                       {"💊"},
                       {"💉"}};
const char* const kMeds[5] = {"💊", "🧪", "🍯", "🍬", "🧴"};

void HeldTool(const Ctx& c) {
  const Painter& p = c.p;
  if (c.Has("CV_UseTool10")) {  // syringe parts
    if (c.n.size() == 1) {
      p.Shape([&](cairo_t* k) { RoundRect(k, 30, 8, c.W() - 70, c.H() - 16, 8); }, pal::kWhite,
              true, true, 0.85);
      p.Shape([&](cairo_t* k) { cairo_rectangle(k, c.W() - 40, c.H() / 2 - 3, 35, 6); },
              pal::kGrey);
      p.Shape([&](cairo_t* k) { RoundRect(k, 4, 4, 26, c.H() - 8, 6); }, pal::kSky);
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
    p.Shape([&](cairo_t* k) { RoundRect(k, 1, 1, c.W() - 2, c.H() - 2, c.H() / 2); },
            fill ? pal::kRed : pal::kWhite, false, !fill);
    return;
  }
  if (c.Has("CV_UseTool7")) {  // thermometer
    p.Shape([&](cairo_t* k) { RoundRect(k, 30, c.H() / 2 - 12, c.W() - 36, 24, 12); }, pal::kWhite);
    p.Shape([&](cairo_t* k) { Ellipse(k, 24, c.H() / 2, 20, 20); }, pal::kRed);
    p.Flat([&](cairo_t* k) { RoundRect(k, 30, c.H() / 2 - 5, c.W() * 0.4, 10, 5); }, pal::kRed);
    return;
  }
  if (c.Has("CV_UseTool8")) {  // stethoscope: long tube and chest piece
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
    double squeeze = c.n.size() >= 2 ? c.N(1) * 0.06 : 0;
    Dropper(p, c.W() * (0.25 + squeeze / 2), 0, c.W() * (0.5 - squeeze), c.H());
    return;
  }
  if (c.Has("CV_UseTool1")) {
    Tweezers(p, 0, 0, c.W(), c.H());
    if (c.n.size() >= 2)
      p.Emoji(c.N(1) == 1 ? "🌵" : "🟤", c.W() * 0.88, c.H() * 0.5, c.H() * 0.32);
    return;
  }
  if (c.Has("CV_UseTool5")) {
    p.Emoji("🧴", c.W() / 2, c.H() * 0.55, c.H() * 0.8);
    if (c.n.size() >= 2)
      p.Flat(
          [&](cairo_t* k) {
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
  DrawThing(p, ThingAt(kTools, c.N(0)), 2, 2, c.W() - 4, c.H() - 4);
}

void Vet(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  const std::string& s = c.stem;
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
  if (s == "CV_Thron") {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, 4, H * 0.7);
          cairo_line_to(k, W - 4, H * 0.2);
          cairo_line_to(k, W * 0.2, H - 4);
          cairo_close_path(k);
        },
        pal::kGreen);
    return;
  }
  if (c.Has("PluckerDirt")) return Dirt(c);
  if (c.Has("TowelDirt")) return Dirt(c);
  if (s == "CV_Heart") {
    p.Shape([&](cairo_t* k) { Heart(k, W / 2, H * 0.55, W * 0.48); }, pal::kRed);
    return;
  }
  if (s == "CV_EyeDrop") return WaterDrop(c);
  if (s == "CV_Spray") {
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
    Rgb col = Cycle(c.N(0));
    p.Shape([&](cairo_t* k) { RoundRect(k, 4, 6, W - 8, H - 14, (H - 14) / 2); },
            Lighter(col, 0.3));
    p.Flat([&](cairo_t* k) { RoundRect(k, W * 0.35, 10, W * 0.3, H - 22, 4); }, pal::kCream);
    p.Emoji(kSigns[(c.N(0) - 1) % 5], W * 0.5, H / 2 - 2, H * 0.35);
    return;
  }
  if (c.Has("Medicen")) return EmojiItem(c, kMeds, 5, c.N(0), false);
  if (c.Has("CV_Nail") && !c.Has("Cutter") && !c.Has("CurPart") && !c.Has("Popup")) {
    bool clipped = c.N(1) == 2;
    p.Shape(
        [&](cairo_t* k) {
          double tip = clipped ? H * 0.55 : H * 0.05;
          cairo_move_to(k, W * 0.2, H - 2);
          cairo_line_to(k, W * 0.8, H - 2);
          cairo_curve_to(k, W * 0.8, tip + 10, W * 0.55, tip, W * 0.5, tip);
          cairo_curve_to(k, W * 0.45, tip, W * 0.2, tip + 10, W * 0.2, H - 2);
          cairo_close_path(k);
        },
        pal::kCream);
    return;
  }
  if (s == "CV_NailCurPart") {
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, 4, H - 4);
          cairo_line_to(k, W - 4, H - 4);
          cairo_line_to(k, W / 2, 4);
          cairo_close_path(k);
        },
        pal::kCream);
    return;
  }
  if (c.Has("NailCutter")) {
    bool closed = c.N(0) == 2;
    p.Shape([&](cairo_t* k) { RoundRect(k, 4, H * 0.35, W * 0.75, H * 0.3, 14); }, pal::kGrey);
    p.Shape(
        [&](cairo_t* k) {
          cairo_move_to(k, W * 0.7, H * 0.35);
          cairo_line_to(k, W - 4, closed ? H * 0.45 : H * 0.15);
          cairo_line_to(k, W - 4, H * 0.55);
          cairo_close_path(k);
        },
        pal::kGrey);
    p.Shape([&](cairo_t* k) { RoundRect(k, 10, H * 0.4, W * 0.4, H * 0.2, 8); }, pal::kPink);
    return;
  }
  if (s == "CV_NailPopup") {
    Panel(c, pal::kMint);
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.62, W * 0.32, H * 0.28); }, pal::kFur);
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.68, W * 0.14, H * 0.1); }, pal::kPink, false);
    return;
  }
  if (s == "CV_SidePanel") return Panel(c, pal::kMint);
  Fallback(c);
}

}  // namespace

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

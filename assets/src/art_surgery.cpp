// The surgery: tools, the X-ray scan and the bone puzzle.
#include <cmath>

#include "art.h"

namespace biscuit::assets {
namespace {

const Place kPlace = {
    "Surgery_BG", {0.72, 0.90, 0.90}, {0.88, 0.94, 0.94}, 0, {"💡", "🪴", "🩻", "🩹"}};

const Things kTools = {{"💊"},   {"😷"}, {"💉"}, {nullptr, SkyTowel}, {nullptr, NarrowDropper},
                       {"🩻"}};

void HeldTool(const Ctx& c) {
  const Painter& p = c.p;
  if (c.Has("Surgery_UseTool5")) {
    double squeeze = c.n.size() >= 2 ? c.N(1) * 0.06 : 0;
    Dropper(p, c.W() * (0.25 + squeeze / 2), 0, c.W() * (0.5 - squeeze), c.H());
    return;
  }
  if (c.Has("Surgery_UseTool7_1")) {
    p.Flat([&](cairo_t* k) { RoundRect(k, 2, 2, c.W() - 4, c.H() - 4, 20); }, pal::kSky, 0.35);
    return;
  }
  if (c.Has("Surgery_UseTool7")) {  // scanner frame; also the X-ray stencil
    p.Shape([&](cairo_t* k) { RoundRect(k, 4, 4, c.W() - 8, c.H() - 8, 26); }, pal::kGrey);
    p.Flat([&](cairo_t* k) { RoundRect(k, 30, 25, c.W() - 60, c.H() - 50, 16); }, pal::kSky, 0.9);
    return;
  }
  if (c.Has("Surgery_UseTool4")) {
    Towel(p, 4, 4, c.W() - 8, c.H() - 8, pal::kSky);
    return;
  }
  DrawThing(p, ThingAt(kTools, c.N(0)), 2, 2, c.W() - 4, c.H() - 4);
}

void Surgery(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  auto bone = [&](double x, double y, double w, double h, Rgb col) {
    p.Shape(
        [&](cairo_t* k) {
          RoundRect(k, x + h * 0.3, y + h * 0.3, w - h * 0.6, h * 0.4, h * 0.2);
          Ellipse(k, x + h * 0.28, y + h * 0.3, h * 0.24, h * 0.24);
          Ellipse(k, x + h * 0.28, y + h * 0.7, h * 0.24, h * 0.24);
          Ellipse(k, x + w - h * 0.28, y + h * 0.3, h * 0.24, h * 0.24);
          Ellipse(k, x + w - h * 0.28, y + h * 0.7, h * 0.24, h * 0.24);
        },
        col);
  };
  if (c.Has("BoneThumb") || c.Has("BoneUse")) {
    bone(4, 4, W - 8, H - 10, c.Has("Use") ? pal::kCream : Lighter(Cycle(c.N(0)), 0.6));
    return;
  }
  if (c.stem == "Surgery_Bone" || c.stem == "Surgery_XrayImg") {
    bool xray = c.Has("Xray");
    if (xray) p.Flat([&](cairo_t* k) { RoundRect(k, 0, 0, W, H, 30); }, {0.15, 0.25, 0.40}, 0.9);
    Rgb col = xray ? Rgb{0.9, 0.95, 1.0} : pal::kGrey;
    cairo_t* cr = p.cr();
    cairo_save(cr);
    if (!xray) {
      double d[] = {10, 8};
      cairo_set_dash(cr, d, 2, 0);
    }
    p.Stroke(
        [&](cairo_t* k) {
          Ellipse(k, W / 2, H * 0.25, W * 0.25, H * 0.18);
          cairo_move_to(k, W / 2, H * 0.43);
          cairo_line_to(k, W / 2, H * 0.85);
          for (int i = 0; i < 4; ++i) {
            double y = H * (0.5 + 0.08 * i);
            cairo_move_to(k, W * 0.3, y);
            cairo_line_to(k, W * 0.7, y);
          }
          cairo_move_to(k, W * 0.35, H * 0.85);
          cairo_line_to(k, W * 0.3, H * 0.97);
          cairo_move_to(k, W * 0.65, H * 0.85);
          cairo_line_to(k, W * 0.7, H * 0.97);
        },
        col, xray ? 12 : 8);
    cairo_restore(cr);
    return;
  }
  if (c.Has("EyeDirt")) return Dirt(c);
  if (c.Has("Lips")) {
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 6, H / 2 - 8); }, pal::kPink);
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, 12, H / 2);
          cairo_curve_to(k, W * 0.3, H * 0.6, W * 0.7, H * 0.6, W - 12, H / 2);
        },
        pal::kInk, 3);
    return;
  }
  if (c.Has("RedHead")) {
    p.Flat([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 2, H / 2 - 2); }, pal::kRed, 0.4);
    return;
  }
  if (c.Has("BonePanel")) return Panel(c, pal::kMint);
  Popup(c);
}

}  // namespace

ArtTable SurgeryArt() {
  return {
      {"Surgery_BG", [](const Ctx& c) { Background(c, kPlace); }},
      {"Surgery_Btn[0-9]+", ButtonPlate},
      {"Surgery_ToolThumb[0-9]+(_1)?", [](const Ctx& c) { ToolIcon(c, kTools); }},
      {"Surgery_UseTool[0-9_]*", HeldTool},
      {"Surgery_.*", Surgery},
  };
}

}  // namespace biscuit::assets

// The surgery: tools, the X-ray scan and the bone puzzle.
#include <cmath>
#include <utility>

#include "activities/surgery/surgery_tables.h"
#include "art.h"

namespace biscuit::assets {
namespace {

const Place kPlace = {
    "Surgery_BG", {0.72, 0.90, 0.90}, {0.88, 0.94, 0.94}, 0, {"💡", "🪴", "🩻", "🩹"}};

// Bone white on the X-ray film.
const Rgb kBoneGlow = Lighter(pal::kSky, 0.8);
// The film behind the bones.
const Rgb kFilm = Mix(pal::kBlue, pal::kDark, 0.6);

// Draws an object of the given length (a share of the box's diagonal) lying across the box
// from its lower left to its upper right: draw(len) works round the origin along x.
template <class F>
void Across(const Painter& p, double x, double y, double w, double h, double share, F draw) {
  cairo_t* cr = p.cr();
  cairo_save(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_rotate(cr, -kPi / 4);
  draw(std::hypot(w, h) * share);
  cairo_restore(cr);
}

// A medicine capsule lying across the box, red and white.
void Capsule(const Painter& p, double x, double y, double w, double h) {
  Across(p, x, y, w, h, 0.62, [&](double len) {
    double thick = len * 0.38;
    p.Shape([&](cairo_t* k) { RoundRect(k, -len / 2, -thick / 2, len, thick, thick / 2); },
            pal::kWhite);
    p.Shape([&](cairo_t* k) { RoundRect(k, 0, -thick / 2, len / 2, thick, thick / 2); }, pal::kRed,
            false);
    p.Flat(
        [&](cairo_t* k) { RoundRect(k, -len * 0.36, -thick * 0.28, len * 0.3, thick * 0.16, 4); },
        pal::kWhite, 0.8);
  });
}

// A breathing mask: a strap, a soft cup over nose and mouth with its valve, and a tube.
void Mask(const Painter& p, double x, double y, double w, double h) {
  auto at = [&](double fx, double fy) { return std::pair{x + w * fx, y + h * fy}; };
  auto strap = [&](cairo_t* k) {
    auto [x0, y0] = at(0.04, 0.34);
    auto [x1, y1] = at(0.96, 0.34);
    cairo_move_to(k, x0, y0);
    cairo_line_to(k, x1, y1);
  };
  p.Stroke(strap, pal::kInk, std::max(5.0, w * 0.07));
  p.Stroke(strap, pal::kMint, std::max(3.0, w * 0.045));
  auto tube = [&](cairo_t* k) {
    auto [x0, y0] = at(0.5, 0.7);
    auto [x1, y1] = at(0.52, 0.96);
    auto [x2, y2] = at(0.2, 0.94);
    cairo_move_to(k, x0, y0);
    cairo_curve_to(k, x0, y1, x1, y1, x2, y2);
  };
  p.Stroke(tube, pal::kInk, std::max(6.0, w * 0.09));
  p.Stroke(tube, pal::kMint, std::max(4.0, w * 0.06));
  p.Shape(
      [&](cairo_t* k) {
        auto [ax, ay] = at(0.4, 0.1);
        auto [bx, by] = at(0.6, 0.1);
        auto [cx, cy] = at(0.86, 0.6);
        auto [dx, dy] = at(0.14, 0.6);
        auto [ex, ey] = at(0.5, 0.78);
        cairo_move_to(k, ax, ay);
        cairo_line_to(k, bx, by);
        cairo_curve_to(k, bx + w * 0.12, by + h * 0.1, cx + w * 0.04, cy - h * 0.2, cx, cy);
        cairo_curve_to(k, cx - w * 0.06, cy + h * 0.12, ex + w * 0.16, ey, ex, ey);
        cairo_curve_to(k, ex - w * 0.16, ey, dx + w * 0.06, dy + h * 0.12, dx, dy);
        cairo_curve_to(k, dx - w * 0.04, dy - h * 0.2, ax - w * 0.12, ay + h * 0.1, ax, ay);
        cairo_close_path(k);
      },
      Lighter(pal::kSky, 0.4));
  p.Shape(
      [&](cairo_t* k) {
        auto [vx, vy] = at(0.5, 0.5);
        Ellipse(k, vx, vy, w * 0.11, w * 0.11);
      },
      pal::kMint, false);
}

// A syringe lying across the box, needle at the lower left.
void Syringe(const Painter& p, double x, double y, double w, double h) {
  Across(p, x, y, w, h, 0.66, [&](double len) {
    double thick = len * 0.22;
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, -len * 0.5, 0);
          cairo_line_to(k, -len * 0.28, 0);
        },
        pal::kInk, 4);
    p.Shape(
        [&](cairo_t* k) { RoundRect(k, len * 0.26, -thick * 0.12, len * 0.2, thick * 0.24, 3); },
        pal::kGrey);
    p.Shape([&](cairo_t* k) { RoundRect(k, len * 0.44, -thick * 0.5, len * 0.06, thick, 3); },
            pal::kGrey);
    p.Shape(
        [&](cairo_t* k) { RoundRect(k, -len * 0.3, -thick / 2, len * 0.58, thick, thick * 0.3); },
        pal::kWhite);
    p.Flat([&](cairo_t* k) { RoundRect(k, -len * 0.26, -thick * 0.3, len * 0.32, thick * 0.6, 4); },
           pal::kSky);
  });
}

// The X-ray scanner as an icon: its frame round a film of a little rib cage.
void ScannerIcon(const Painter& p, double x, double y, double w, double h) {
  p.Shape([&](cairo_t* k) { RoundRect(k, x + 2, y + h * 0.12, w - 4, h * 0.76, w * 0.16); },
          pal::kGrey);
  double fx = x + w * 0.16, fy = y + h * 0.24, fw = w * 0.68, fh = h * 0.52;
  p.Flat([&](cairo_t* k) { RoundRect(k, fx, fy, fw, fh, w * 0.08); }, kFilm);
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, fx + fw / 2, fy + fh * 0.12);
        cairo_line_to(k, fx + fw / 2, fy + fh * 0.88);
        for (int i = 0; i < 3; ++i) {
          double yy = fy + fh * (0.28 + 0.22 * i);
          cairo_move_to(k, fx + fw * 0.18, yy + fh * 0.08);
          cairo_curve_to(k, fx + fw * 0.3, yy - fh * 0.06, fx + fw * 0.7, yy - fh * 0.06,
                         fx + fw * 0.82, yy + fh * 0.08);
        }
      },
      kBoneGlow, std::max(2.5, w * 0.04));
}

const Things kTools = {{nullptr, Capsule},  {nullptr, Mask},          {nullptr, Syringe},
                       {nullptr, SkyTowel}, {nullptr, NarrowDropper}, {nullptr, ScannerIcon}};

// The scanner in the hand: a frame round a clear window. The window is faintly tinted rather
// than empty, because the X-ray shows through every pixel of the scanner that is not fully
// transparent.
void Scanner(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  // The window, centred where the scanner's tint sits (its child at (129, 89), y up).
  const double wx = surgery::kScannerWindowAt.x - 100, wy = H - surgery::kScannerWindowAt.y - 65;
  cairo_t* cr = p.cr();
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  p.Shape(
      [&](cairo_t* k) {
        RoundRect(k, 4, 4, W - 8, H - 8, 30);
        RoundRect(k, wx, wy, 200, 130, 18);
      },
      pal::kGrey);
  cairo_restore(cr);
  p.Flat([&](cairo_t* k) { RoundRect(k, wx, wy, 200, 130, 18); }, pal::kSky, 0.06);
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, wx + 24, wy + 40);
        cairo_line_to(k, wx + 52, wy + 14);
        cairo_move_to(k, wx + 24, wy + 64);
        cairo_line_to(k, wx + 74, wy + 16);
      },
      pal::kWhite, 4, 0.6);
  // Two lamps on the frame.
  p.Flat([&](cairo_t* k) { Ellipse(k, W - 20, 16, 6, 6); }, pal::kGreen);
  p.Flat([&](cairo_t* k) { Ellipse(k, W - 38, 16, 6, 6); }, pal::kRed);
}

void HeldTool(const Ctx& c) {
  const Painter& p = c.p;
  if (c.Has("Surgery_UseTool7_1")) {
    p.Flat([&](cairo_t* k) { RoundRect(k, 2, 2, c.W() - 4, c.H() - 4, 18); }, pal::kSky, 0.35);
    return;
  }
  if (c.Has("Surgery_UseTool7")) return Scanner(c);
  if (c.Has("Surgery_UseTool4")) {
    Towel(p, 4, 4, c.W() - 8, c.H() - 8, pal::kSky);
    return;
  }
  DrawThing(p, ThingAt(kTools, c.N(0)), 2, 2, c.W() - 4, c.H() - 4);
}

// The X-ray film of the seated puppy, drawn on the same canvas and at the same place as the
// puppy's picture (stage coordinates, y down), so the bones lie under the fur they belong to.
void XrayFilm(const Ctx& c) {
  const Painter& p = c.p;
  cairo_t* cr = p.cr();
  cairo_save(cr);
  cairo_translate(cr, c.W() / 2 - surgery::kXrayAt.x, c.H() / 2 - (640 - surgery::kXrayAt.y));
  p.Flat(
      [](cairo_t* k) {
        Ellipse(k, 538, 305, 150, 128);
        Ellipse(k, 540, 490, 122, 110);
        Ellipse(k, 450, 540, 56, 52);
        Ellipse(k, 630, 540, 56, 52);
        RoundRect(k, 470, 470, 140, 124, 30);
        RoundRect(k, 655, 462, 55, 104, 26);
      },
      kFilm, 0.93);
  const double bone = 11;
  p.Stroke(
      [](cairo_t* k) {
        // Skull, eye sockets and jaw.
        Ellipse(k, 538, 296, 104, 86);
        for (double x : {483.0, 593.0}) {
          cairo_new_sub_path(k);
          Ellipse(k, x, 334, 26, 28);
        }
        cairo_move_to(k, 478, 372);
        cairo_curve_to(k, 500, 402, 576, 402, 598, 372);
      },
      kBoneGlow, 7);
  p.Stroke(
      [](cairo_t* k) {
        // Spine and ribs.
        cairo_move_to(k, 540, 404);
        cairo_line_to(k, 540, 560);
        for (int i = 0; i < 4; ++i) {
          double y = 432 + 24 * i, half = 72 - 9 * i;
          cairo_move_to(k, 540 - half, y + 14);
          cairo_curve_to(k, 540 - half * 0.6, y - 6, 540 + half * 0.6, y - 6, 540 + half, y + 14);
        }
        // Front legs down to the paws.
        for (double x : {500.0, 580.0}) {
          cairo_move_to(k, x, 478);
          cairo_line_to(k, x, 570);
        }
      },
      kBoneGlow, bone);
  p.Stroke(
      [](cairo_t* k) {
        // Hips, haunches and toes.
        Ellipse(k, 540, 548, 64, 22);
        cairo_new_sub_path(k);
        Ellipse(k, 450, 540, 34, 30);
        cairo_new_sub_path(k);
        Ellipse(k, 630, 540, 34, 30);
        for (double x : {500.0, 580.0})
          for (int t = -1; t <= 1; ++t) {
            cairo_new_sub_path(k);
            Ellipse(k, x + t * 12, 582, 5, 5);
          }
      },
      kBoneGlow, 6);
  // The tail, one small bone after another.
  p.Flat(
      [](cairo_t* k) {
        for (int i = 0; i < 5; ++i) {
          cairo_new_sub_path(k);
          Ellipse(k, 676 + 6 * i, 548 - 17 * i, 7, 6);
        }
      },
      kBoneGlow);
  cairo_restore(cr);
}

// One bone piece filling the box (x, y, w, h); dashed as an empty place to fill.
void BoneShape(const Painter& p, double x, double y, double w, double h, Rgb col, bool place) {
  auto path = [&](cairo_t* k) {
    RoundRect(k, x + h * 0.3, y + h * 0.3, w - h * 0.6, h * 0.4, h * 0.2);
    Ellipse(k, x + h * 0.28, y + h * 0.3, h * 0.24, h * 0.24);
    Ellipse(k, x + h * 0.28, y + h * 0.7, h * 0.24, h * 0.24);
    Ellipse(k, x + w - h * 0.28, y + h * 0.3, h * 0.24, h * 0.24);
    Ellipse(k, x + w - h * 0.28, y + h * 0.7, h * 0.24, h * 0.24);
  };
  if (!place) {
    p.Shape(path, col);
    return;
  }
  p.Flat(path, col, 0.45);
  cairo_t* cr = p.cr();
  cairo_save(cr);
  double d[] = {8, 6};
  cairo_set_dash(cr, d, 2, 0);
  p.Stroke(path, pal::kGrey, 3);
  cairo_restore(cr);
}

// The colour a bone piece and its place on the skeleton share.
Rgb BoneColour(int i) { return Lighter(Cycle(i), 0.6); }

// The skeleton to complete: a dashed dog skeleton with a tinted, dashed place for each piece,
// where the pieces sit once put (their places come from the surgery's table).
void Skeleton(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  auto local = [&](eng::Vec2 v) {
    return eng::Vec2(v.x - (surgery::kSkeletonAt.x - float(W) / 2),
                     (surgery::kSkeletonAt.y + float(H) / 2) - v.y);
  };
  eng::Vec2 at[surgery::kBoneCount + 1];
  for (int i = 1; i <= surgery::kBoneCount; ++i) at[i] = local(surgery::kBonePlaces[size_t(i)]);
  cairo_t* cr = p.cr();
  cairo_save(cr);
  double d[] = {10, 8};
  cairo_set_dash(cr, d, 2, 0);
  p.Stroke(
      [&](cairo_t* k) {
        // Tail to spine to neck to skull, and the legs below.
        cairo_move_to(k, at[1].x, at[1].y);
        cairo_line_to(k, at[3].x, at[3].y);
        cairo_line_to(k, at[4].x, at[4].y);
        cairo_line_to(k, at[5].x, at[5].y);
        cairo_move_to(k, at[3].x - 50, at[3].y + 10);
        cairo_line_to(k, at[2].x, at[2].y);
        cairo_move_to(k, at[4].x, at[4].y);
        cairo_line_to(k, at[4].x + 10, H - 20);
        cairo_new_sub_path(k);
        Ellipse(k, at[5].x - 10, at[5].y + 30, 48, 40);
      },
      pal::kGrey, 6);
  cairo_restore(cr);
  for (int i = 1; i <= surgery::kBoneCount; ++i)
    BoneShape(p, at[i].x - 55, at[i].y - 35, 110, 70, BoneColour(i), true);
}

void Surgery(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  if (c.Has("BoneThumb")) return BoneShape(p, 4, 4, W - 8, H - 10, BoneColour(c.N(0)), false);
  if (c.Has("BoneUse")) return BoneShape(p, 4, 4, W - 8, H - 10, pal::kCream, false);
  if (c.stem == "Surgery_Bone") return Skeleton(c);
  if (c.stem == "Surgery_XrayImg") return XrayFilm(c);
  if (c.Has("EyeDirt")) return Dirt(c);
  if (c.Has("Lips")) {
    // Puckered lips round the mask's tube, which passes along the picture's lower edge.
    p.Shape([&](cairo_t* k) { Ellipse(k, W * 0.36, H * 0.7, W * 0.2, H * 0.17); }, pal::kPink);
    p.Flat([&](cairo_t* k) { Ellipse(k, W * 0.36, H * 0.72, W * 0.09, H * 0.06); },
           Darker(pal::kPink, 0.35));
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

// The house style's shared drawers: things, plates, panels, cards, bars, badges, buttons,
// backgrounds and the puppy placed in a picture (assets/README.md describes the style).
#include <cmath>

#include "art.h"

namespace biscuit::assets {

// Scans left to right and turns each run of digits into one int, with everything else acting as a
// separator: "a12_b3" gives {12, 3}, and "007" gives {7}. A minus sign is a separator too, so no
// result is negative. Text without digits gives an empty vector, and a run too large for an int
// makes std::stoi throw std::out_of_range.
std::vector<int> Numbers(const std::string& s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.size();) {
    // The cast matters because std::isdigit is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    if (std::isdigit(static_cast<unsigned char>(s[i]))) {
      size_t j = i;
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      out.push_back(std::stoi(s.substr(i, j - i)));
      i = j;
    } else {
      ++i;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Things: objects that several families show (the icon, the held tool, the thumbnail).
// A thing is an emoji ("e:..") or the name of a drawn object, fitted into a box.
const Thing& ThingAt(const Things& things, int i) {
  // Static because the function returns a reference: the fallback has to outlive the call. Indexes
  // count from 1, so 0, negatives and anything past the end land here, while 1 gives things[0]. In
  // the other case the reference is into the caller's list and lives only as long as that list
  // does.
  static const Thing kStar{"⭐"};
  return i >= 1 && i <= static_cast<int>(things.size()) ? things[size_t(i - 1)] : kStar;
}

void DrawThing(const Painter& p, const Thing& t, double x, double y, double w, double h,
               double rot) {
  // A draw function wins over an emoji when both are set, and a thing with neither paints nothing.
  // The draw function gets the box by its top left corner and never sees rot; only emoji are
  // turned. An emoji is centred and sized by the shorter side, so a 100 by 60 box gives 55.2.
  if (t.draw) {
    t.draw(p, x, y, w, h);
  } else if (t.emoji) {
    p.Emoji(t.emoji, x + w / 2, y + h / 2, std::min(w, h) * 0.92, rot);
  }
}

// A folded terry towel: a soft top fold curling over the layers below, a woven stripe across
// each end and a little fringe, so it reads as cloth.
void Towel(const Painter& p, double x, double y, double w, double h, Rgb c) {
  // The fringe hangs h * 0.06 below bottom, so the towel ends at 0.98 of the height and stays
  // inside its box. Raising the 0.92 pushes the fringe out.
  const double top = y + h * 0.12, bottom = y + h * 0.92, r = h * 0.16;
  // The lower layer goes first, in a darker shade, because the fold painted next has to cover its
  // upper part.
  p.Shape(
      [&](cairo_t* k) {
        RoundRect(k, x + w * 0.06, top + h * 0.34, w * 0.88, bottom - top - h * 0.34, r);
      },
      Darker(c, 0.12));
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, x + w * 0.04, top + r);
        cairo_curve_to(k, x + w * 0.04, top, x + w * 0.1, top, x + w * 0.2, top);
        cairo_line_to(k, x + w * 0.8, top);
        cairo_curve_to(k, x + w * 0.9, top, x + w * 0.96, top, x + w * 0.96, top + r);
        cairo_line_to(k, x + w * 0.96, top + h * 0.5);
        // The lower edge sags: its ends sit at half the height below top and both control points
        // at 0.62, so the middle of the curve hangs at 0.59.
        cairo_curve_to(k, x + w * 0.7, top + h * 0.62, x + w * 0.3, top + h * 0.62, x + w * 0.04,
                       top + h * 0.5);
        cairo_close_path(k);
      },
      c);
  for (double f : {0.2, 0.8})
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, x + w * f, top + 4);
          cairo_line_to(k, x + w * f, top + h * 0.5 + (f < 0.5 ? 2 : 2));
        },
        pal::kWhite, std::max(3.0, w * 0.06), 0.9);
  p.Stroke(
      [&](cairo_t* k) {
        // Strands start 1 unit above the layer's bottom edge so that no gap shows between cloth
        // and fringe. Both the step and the limits scale with w, so the number of strands stays
        // about the same at every size.
        for (double xx = x + w * 0.12; xx < x + w * 0.9; xx += w * 0.08) {
          cairo_move_to(k, xx, bottom - 1);
          cairo_line_to(k, xx, bottom + h * 0.06);
        }
      },
      Darker(c, 0.2), std::max(1.5, w * 0.015));
}

// Towel with its colour fixed, which leaves just the painter and box arguments that DrawThing
// passes to a thing's draw function.
void SkyTowel(const Painter& p, double x, double y, double w, double h) {
  Towel(p, x, y, w, h, pal::kSky);
}

void Dropper(const Painter& p, double x, double y, double w, double h) {
  // The bulb starts a few points down so its outline is not cut by a picture's top edge.
  p.Shape([&](cairo_t* cr) { RoundRect(cr, x + w * 0.3, y + 4, w * 0.4, h * 0.3 - 4, w * 0.2); },
          pal::kRed);
  // The glass starts at 0.3 of the height, exactly where the bulb ends, and tapers from 36% of the
  // width to 12%. With h = 100 the bulb runs from 4 to 30 and the glass from 30 to 98. The bulb's
  // height is h * 0.3 - 4, so the box must be taller than about 14 for it to have any.
  p.Shape(
      [&](cairo_t* cr) {
        cairo_move_to(cr, x + w * 0.32, y + h * 0.3);
        cairo_line_to(cr, x + w * 0.68, y + h * 0.3);
        cairo_line_to(cr, x + w * 0.56, y + h * 0.98);
        cairo_line_to(cr, x + w * 0.44, y + h * 0.98);
        cairo_close_path(cr);
      },
      pal::kSky, true, true, 0.9);
}

// Uses the middle half of the box: for a width of 100 the dropper gets 50, starting 25 in.
void NarrowDropper(const Painter& p, double x, double y, double w, double h) {
  Dropper(p, x + w * 0.25, y, w * 0.5, h);
}

// Scene colour of each prefix: plates and panels of one scene share it.
Rgb SceneColour(const std::string& stem) {
  // The prefix is a string_view so that the table can be constexpr.
  struct S {
    std::string_view prefix;
    Rgb c;
  };
  static constexpr S kScenes[] = {
      {"BV_", pal::kSky},       {"CV_", pal::kMint},      {"Surgery_", pal::kMint},
      {"EV_", pal::kOrange},    {"SV_", pal::kPink},      {"DH_", pal::kGreen},
      {"Dressup", pal::kLilac}, {"Paint_", pal::kYellow}, {"Playing_", pal::kYellow},
      {"Craft_", pal::kLilac},  {"LS_", pal::kSky},       {"MS_", pal::kSky}};
  // rfind with position 0 can match only at the start, so this is a prefix test that doesn't
  // search the rest of the name. The first matching row wins: a prefix that begins with another
  // row's prefix would have to stand above it. Names that match nothing get sky.
  for (const auto& s : kScenes)
    if (stem.rfind(s.prefix, 0) == 0) return s.c;
  return pal::kSky;
}

// ---------------------------------------------------------------------------------------
// Shared furniture: plates, panels, cards, bars.

// ---------------------------------------------------------------------------------------
// House style drawers.

void ToolPlate(const Painter& p, Box b, Rgb col, bool lit) {
  // The plate's body stops 3 short of the box's bottom, and the insets below allow for it: the
  // inner sheet is h - 22 high from 9 down, which leaves 9 units at the top and 10 at the bottom.
  // A change to one of these numbers needs the others to follow.
  const double w = b.w, h = b.h, r = b.s();
  p.Shape([&](cairo_t* cr) { RoundRect(cr, b.x, b.y, w, h - 3, r * 0.3); },
          lit ? Lighter(pal::kYellow, 0.2) : col);
  p.Flat([&](cairo_t* cr) { RoundRect(cr, b.x + 9, b.y + 9, w - 18, h - 22, r * 0.22); },
         pal::kWhite, lit ? 0.75 : 0.55);
  // A lit plate differs in three ways: yellow replaces col entirely, the inner sheet is more
  // opaque, and this ring is added last so that it lies over both.
  if (lit)
    p.Stroke([&](cairo_t* cr) { RoundRect(cr, b.x + 4, b.y + 4, w - 8, h - 11, r * 0.25); },
             pal::kWhite, 3, 0.9);
}

void PanelBox(const Painter& p, Box b, Rgb col) {
  p.Shape([&](cairo_t* cr) { RoundRect(cr, b.x, b.y, b.w, b.h - 2, 26); }, Lighter(col, 0.25));
  p.Flat([&](cairo_t* cr) { RoundRect(cr, b.x + 10, b.y + 10, b.w - 20, b.h - 22, 18); },
         pal::kCream, 0.9);
  // Stitched border.
  cairo_t* cr = p.cr();
  // The dash pattern is part of cairo's graphics state. Without this save and the restore below,
  // later strokes on the same context would come out dashed as well.
  cairo_save(cr);
  double dash[] = {8, 7};
  cairo_set_dash(cr, dash, 2, 0);
  p.Stroke([&](cairo_t* k) { RoundRect(k, b.x + 5, b.y + 5, b.w - 10, b.h - 12, 22); }, col, 2.5,
           0.9);
  cairo_restore(cr);
}

// Paints a PanelBox and then a row of equal wells on it. With zero or negative slots it stops at
// the plain panel, which also keeps the division by slots below from seeing zero.
void Tray(const Painter& p, Box b, Rgb col, int slots) {
  PanelBox(p, b, col);
  if (slots <= 0) return;
  // Soft wells the items sit in, along the tray's longer side.
  const bool tall = b.h >= b.w;
  // The further 2 matches the panel, whose body is 2 shorter than its box. Each well gives up 3
  // units at both ends of its step, so neighbours are 6 apart. For a 400 by 100 tray with 4 slots,
  // len is 366, step is 91.5 and each well is 85.5 wide, the first starting 19 in. A step of 6 or
  // less leaves no well, which limits how many slots fit.
  const double inset = 16, len = (tall ? b.h : b.w) - 2 * inset - 2, step = len / slots;
  p.Flat(
      [&](cairo_t* k) {
        for (int i = 0; i < slots; ++i) {
          if (tall)
            RoundRect(k, b.x + inset, b.y + inset + i * step + 3, b.w - 2 * inset, step - 6, 14);
          else
            RoundRect(k, b.x + inset + i * step + 3, b.y + inset, step - 6, b.h - 2 * inset - 2,
                      14);
        }
      },
      Lighter(col, 0.55), 0.6);
}

// The tinted sheet is inset by 5 on every side of the white body, counting the 2 units that the
// body is short of the box, so an even white rim remains.
void ItemCard(const Painter& p, Box b, Rgb col) {
  p.Shape([&](cairo_t* cr) { RoundRect(cr, b.x, b.y, b.w, b.h - 2, 14); }, pal::kWhite);
  p.Flat([&](cairo_t* cr) { RoundRect(cr, b.x + 5, b.y + 5, b.w - 10, b.h - 12, 10); },
         Lighter(col, 0.6));
}

void ProgressTrack(const Painter& p, Box b) {
  p.Shape([&](cairo_t* cr) { RoundRect(cr, b.x, b.y, b.w, b.h - 2, b.h / 2 + 3); }, pal::kCream);
}

void ProgressFill(const Painter& p, Box b, Rgb col) {
  p.Shape([&](cairo_t* cr) { RoundRect(cr, b.x, b.y, b.w, b.h, b.h / 2 + 1); }, col, false, false);
  p.Flat(
      [&](cairo_t* cr) {
        // The shine marks keep a fixed pitch of 28 rather than stretching with the bar, so bars of
        // different lengths look alike. A bar 100 wide gets marks at 9, 37, 65 and 93.
        for (double x = b.x + 9; x < b.x + b.w + 1; x += 28) Ellipse(cr, x, b.y + b.h * 0.35, 6, 3);
      },
      pal::kWhite, 0.6);
}

void Badge(const Painter& p, Box b) {
  // The disc is round whatever the box's shape, but the tick below is placed by fractions of the
  // box's width and height. In a box that is far from square the tick stretches and the disc
  // doesn't.
  const double r = b.s() / 2 - 3, cx = b.x + b.w / 2, cy = b.y + b.h / 2;
  p.Shape([&](cairo_t* k) { Ellipse(k, cx, cy, r, r); }, pal::kGreen);
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, b.x + b.w * 0.28, b.y + b.h * 0.52);
        cairo_line_to(k, b.x + b.w * 0.44, b.y + b.h * 0.68);
        cairo_line_to(k, b.x + b.w * 0.74, b.y + b.h * 0.34);
      },
      pal::kWhite, std::max(3.0, r * 0.28));
}

void ButtonDisc(const Painter& p, double cx, double cy, double r, Rgb col) {
  p.Shape([&](cairo_t* k) { Ellipse(k, cx, cy, r, r); }, col);
  p.Flat([&](cairo_t* k) { Ellipse(k, cx, cy, r * 0.78, r * 0.78); }, pal::kWhite, 0.5);
}

// The body is 3 shorter than the box, and the pale strip over its upper part gives the gloss. For
// a box 60 high the strip runs from 6 to about 31.
void ButtonPill(const Painter& p, Box b, Rgb col) {
  p.Shape([&](cairo_t* k) { RoundRect(k, b.x, b.y, b.w, b.h - 3, b.h / 2); }, col);
  p.Flat([&](cairo_t* k) { RoundRect(k, b.x + 7, b.y + 6, b.w - 14, b.h * 0.42, b.h * 0.2); },
         pal::kWhite, 0.35);
}

namespace {

// A stroke drawn as an outlined white line: the ink under, the fill over it.
void InkLine(const Painter& p, const PathFn& path, double width, Rgb fill) {
  // The same path is stroked twice, so the callback must build the same line each time. The ink is
  // wider by 0.8 of the painter's line width on each side: with a line width of 5, a fill 10 wide
  // lies on ink 18 wide and shows a 4 unit rim.
  p.Stroke(path, pal::kInk, width + 2 * p.line() * 0.8);
  p.Stroke(path, fill, width);
}

}  // namespace

// Draws one glyph centred on (cx, cy). Every case works in multiples of h, half the size s, so
// glyphs scale together and a new one should keep its offsets within about one h. The fill colours
// the main shape or line only; details such as the door, the lens and the text lines have fixed
// colours and are painted after it.
void DrawGlyph(const Painter& p, Glyph g, double cx, double cy, double s, Rgb fill) {
  const double h = s / 2;
  cairo_t* cr = p.cr();
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  auto shape = [&](const PathFn& path) { p.Shape(path, fill, false); };
  switch (g) {
    case Glyph::kPlay:
      shape([&](cairo_t* k) {
        // A triangle with rounded corners, its visual centre on (cx, cy).
        const double r = h * 0.18, x0 = cx - h * 0.55, x1 = cx + h * 0.75;
        // Starts afresh so that cairo doesn't draw a line from an earlier current point to the
        // first arc. Cairo joins consecutive arcs with straight lines, which form the triangle's
        // edges, and each arc starts at the angle where the one before ended. The middle arc runs
        // from 1.75 pi through zero to 0.25 pi, because cairo_arc adds full turns until the end
        // angle is past the start.
        cairo_new_sub_path(k);
        cairo_arc(k, x0 + r, cy - h * 0.78, r, kPi, 1.75 * kPi);
        cairo_arc(k, x1 - r, cy, r, 1.75 * kPi, 0.25 * kPi);
        cairo_arc(k, x0 + r, cy + h * 0.78, r, 0.25 * kPi, kPi);
        cairo_close_path(k);
      });
      break;
    case Glyph::kNext:
    case Glyph::kBack: {
      // One outline serves both arrows, as d mirrors every x offset about cx. With h = 50 the tip
      // lies at cx + 42.5 for next and at cx - 42.5 for back.
      const double d = g == Glyph::kNext ? 1 : -1;
      shape([&](cairo_t* k) {
        cairo_move_to(k, cx - d * h * 0.8, cy - h * 0.26);
        cairo_line_to(k, cx + d * h * 0.05, cy - h * 0.26);
        cairo_line_to(k, cx + d * h * 0.05, cy - h * 0.7);
        cairo_line_to(k, cx + d * h * 0.85, cy);
        cairo_line_to(k, cx + d * h * 0.05, cy + h * 0.7);
        cairo_line_to(k, cx + d * h * 0.05, cy + h * 0.26);
        cairo_line_to(k, cx - d * h * 0.8, cy + h * 0.26);
        cairo_close_path(k);
      });
      break;
    }
    case Glyph::kHome:
      shape([&](cairo_t* k) {
        cairo_move_to(k, cx, cy - h * 0.85);
        cairo_line_to(k, cx + h * 0.85, cy - h * 0.05);
        cairo_line_to(k, cx + h * 0.6, cy - h * 0.05);
        cairo_line_to(k, cx + h * 0.6, cy + h * 0.75);
        cairo_line_to(k, cx - h * 0.6, cy + h * 0.75);
        cairo_line_to(k, cx - h * 0.6, cy - h * 0.05);
        cairo_line_to(k, cx - h * 0.85, cy - h * 0.05);
        cairo_close_path(k);
      });
      // The door's foot is at 0.2 + 0.55 = 0.75 h, level with the base of the walls.
      p.Flat([&](cairo_t* k) { RoundRect(k, cx - h * 0.2, cy + h * 0.2, h * 0.4, h * 0.55, 3); },
             pal::kInk, 0.8);
      break;
    case Glyph::kStar:
      shape([&](cairo_t* k) { Star(k, cx, cy + h * 0.06, h * 0.95, h * 0.45); });
      break;
    case Glyph::kTick:
      InkLine(
          p,
          [&](cairo_t* k) {
            cairo_move_to(k, cx - h * 0.6, cy + h * 0.02);
            cairo_line_to(k, cx - h * 0.15, cy + h * 0.5);
            cairo_line_to(k, cx + h * 0.65, cy - h * 0.5);
          },
          h * 0.32, fill);
      break;
    case Glyph::kCross:
      InkLine(
          p,
          [&](cairo_t* k) {
            // Both bars belong to one path so that InkLine lays the ink of both before the fill of
            // either. Drawn as two separate lines, the second bar's ink would cut across the
            // first. The plus below relies on the same thing.
            cairo_move_to(k, cx - h * 0.5, cy - h * 0.5);
            cairo_line_to(k, cx + h * 0.5, cy + h * 0.5);
            cairo_move_to(k, cx + h * 0.5, cy - h * 0.5);
            cairo_line_to(k, cx - h * 0.5, cy + h * 0.5);
          },
          h * 0.3, fill);
      break;
    case Glyph::kCamera:
      shape([&](cairo_t* k) {
        RoundRect(k, cx - h * 0.85, cy - h * 0.45, h * 1.7, h * 1.15, h * 0.22);
        // The bump reaches down to 0.33 h above the centre, past the body's top edge at 0.45 h, so
        // the two overlap and leave no gap.
        RoundRect(k, cx - h * 0.35, cy - h * 0.68, h * 0.7, h * 0.35, h * 0.1);
      });
      p.Shape([&](cairo_t* k) { Ellipse(k, cx, cy + h * 0.12, h * 0.38, h * 0.38); }, pal::kSky,
              false);
      p.Flat([&](cairo_t* k) { Ellipse(k, cx - h * 0.1, cy, h * 0.1, h * 0.1); }, pal::kWhite);
      p.Flat([&](cairo_t* k) { Ellipse(k, cx + h * 0.6, cy - h * 0.25, h * 0.08, h * 0.08); },
             pal::kOrange);
      break;
    case Glyph::kMusic:
      shape([&](cairo_t* k) {
        Ellipse(k, cx - h * 0.45, cy + h * 0.52, h * 0.27, h * 0.21);
        Ellipse(k, cx + h * 0.5, cy + h * 0.38, h * 0.27, h * 0.21);
        // Both stems and the beam are one closed polygon, begun with a move so that it isn't
        // joined to the note heads. It overlaps each head, which ties the parts together.
        cairo_move_to(k, cx - h * 0.24, cy + h * 0.5);
        cairo_line_to(k, cx - h * 0.24, cy - h * 0.55);
        cairo_line_to(k, cx + h * 0.72, cy - h * 0.78);
        cairo_line_to(k, cx + h * 0.72, cy + h * 0.36);
        cairo_line_to(k, cx + h * 0.56, cy + h * 0.36);
        cairo_line_to(k, cx + h * 0.56, cy - h * 0.42);
        cairo_line_to(k, cx - h * 0.08, cy - h * 0.28);
        cairo_line_to(k, cx - h * 0.08, cy + h * 0.5);
        cairo_close_path(k);
      });
      break;
    case Glyph::kSound:
      shape([&](cairo_t* k) {
        cairo_move_to(k, cx - h * 0.85, cy - h * 0.28);
        cairo_line_to(k, cx - h * 0.45, cy - h * 0.28);
        cairo_line_to(k, cx + h * 0.05, cy - h * 0.72);
        cairo_line_to(k, cx + h * 0.05, cy + h * 0.72);
        cairo_line_to(k, cx - h * 0.45, cy + h * 0.28);
        cairo_line_to(k, cx - h * 0.85, cy + h * 0.28);
        cairo_close_path(k);
      });
      // Two sound waves share a centre just right of the cone and open to the right, each spanning
      // 54 degrees above and below the horizontal.
      for (double r : {0.42, 0.72})
        InkLine(
            p, [&](cairo_t* k) { cairo_arc(k, cx + h * 0.1, cy, h * r, -0.3 * kPi, 0.3 * kPi); },
            h * 0.14, fill);
      break;
    case Glyph::kPlus:
      InkLine(
          p,
          [&](cairo_t* k) {
            cairo_move_to(k, cx, cy - h * 0.62);
            cairo_line_to(k, cx, cy + h * 0.62);
            cairo_move_to(k, cx - h * 0.62, cy);
            cairo_line_to(k, cx + h * 0.62, cy);
          },
          h * 0.3, fill);
      break;
    case Glyph::kPage:
      shape([&](cairo_t* k) {
        RoundRect(k, cx - h * 0.6, cy - h * 0.8, h * 1.2, h * 1.6, h * 0.16);
      });
      p.Stroke(
          [&](cairo_t* k) {
            // The lines are spaced evenly about the centre: with h = 50 they lie at -21, -7, 7 and
            // 21. The last one stops short, like the end of a paragraph.
            for (int i = 0; i < 4; ++i) {
              double y = cy - h * 0.42 + i * h * 0.28;
              cairo_move_to(k, cx - h * 0.35, y);
              cairo_line_to(k, cx + h * (i == 3 ? 0.05 : 0.35), y);
            }
          },
          pal::kInk, std::max(2.0, h * 0.1), 0.7);
      break;
    case Glyph::kDelete:  // a key with an arrow pointing left: rub out the last digit
      shape([&](cairo_t* k) {
        cairo_move_to(k, cx - h * 0.9, cy);
        cairo_line_to(k, cx - h * 0.4, cy - h * 0.55);
        cairo_line_to(k, cx + h * 0.85, cy - h * 0.55);
        cairo_line_to(k, cx + h * 0.85, cy + h * 0.55);
        cairo_line_to(k, cx - h * 0.4, cy + h * 0.55);
        cairo_close_path(k);
      });
      p.Stroke(
          [&](cairo_t* k) {
            // The cross is centred at 0.2 h right of cx, because the pointed end takes up the left
            // side and the flat part of the key is off centre.
            cairo_move_to(k, cx - h * 0.05, cy - h * 0.25);
            cairo_line_to(k, cx + h * 0.45, cy + h * 0.25);
            cairo_move_to(k, cx + h * 0.45, cy - h * 0.25);
            cairo_line_to(k, cx - h * 0.05, cy + h * 0.25);
          },
          pal::kInk, std::max(2.5, h * 0.14));
      break;
  }
  // Balances the save at the top, which keeps the round caps and joins from leaking into later
  // drawing. Each case leaves by break for this reason; a return inside the switch would skip the
  // restore.
  cairo_restore(cr);
}

// Chooses the shape from the picture's proportions: 200 by 100 gives a pill, 120 by 100 a disc of
// radius 46 with a glyph of about 56. The pill branch returns early, so crossed has an effect on
// discs only.
void GlyphButton(const Ctx& c, Glyph g, Rgb col, bool crossed) {
  const Painter& p = c.p;
  const double W = c.W(), H = c.H();
  if (W > H * 1.4) {  // a pill: the glyph in its middle
    ButtonPill(p, {4, 4, W - 8, H - 6}, col);
    DrawGlyph(p, g, W / 2, H / 2 - 1.5, (H - 10) * 0.7);
    return;
  }
  const double r = std::min(W, H) / 2 - 4;
  ButtonDisc(p, W / 2, H / 2 - 1, r, col);
  DrawGlyph(p, g, W / 2, H / 2 - 1, r * 1.22);
  if (crossed)
    p.Stroke(
        [&](cairo_t* k) {
          // The bar's ends are 0.62 r out on both axes, about 0.88 r from the centre, so even with
          // its width it stays within the disc.
          cairo_move_to(k, W / 2 - r * 0.62, H / 2 + r * 0.62);
          cairo_line_to(k, W / 2 + r * 0.62, H / 2 - r * 0.62);
        },
        pal::kRed, r * 0.2);
}

void Plate(const Ctx& c, Rgb col, bool active) {
  ToolPlate(c.p, {5, 5, c.W() - 10, c.H() - 10}, col, active);
}

void Panel(const Ctx& c, Rgb col) { PanelBox(c.p, {4, 4, c.W() - 8, c.H() - 8}, col); }

void Card(const Ctx& c, Rgb col) { ItemCard(c.p, {3, 3, c.W() - 6, c.H() - 6}, col); }

// The track ignores col and is always cream; only the fill takes the colour.
void Bar(const Ctx& c, Rgb col, bool back) {
  if (back)
    ProgressTrack(c.p, {3, 3, c.W() - 6, c.H() - 6});
  else
    ProgressFill(c.p, {1, 1, c.W() - 2, c.H() - 2}, col);
}

// Paints a scene from back to front. Pattern 3 is a sky, with hills in some scenes; pattern 4
// paints hills alone and leaves the rest of the picture untouched; other values give a room whose
// wall has tiles (0), stripes (1) or dots. The props come last in each case, so they lie over the
// scenery.
void Background(const Ctx& c, const Place& pl) {
  const Painter& p = c.p;
  cairo_t* cr = p.cr();
  const double W = c.W(), H = c.H();
  // The shared horizon: the hills roll around it, and indoors the wall pattern ends and the floor
  // begins here.
  const double floorY = H * 0.66;
  if (pl.pattern == 3 || pl.pattern == 4) {
    if (pl.pattern == 3) {
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
      cairo_pattern_add_color_stop_rgb(g, 0, 0.45, 0.75, 0.98);
      cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.95, 1.0);
      cairo_set_source(cr, g);
      cairo_paint(cr);
      // Cairo's context holds its own reference to the source, so dropping ours here is correct
      // and needed, or the gradient would leak.
      cairo_pattern_destroy(g);
      if (pl.rainbow) {
        // A soft rainbow rising from the hills on the left, clear of the sun.
        static constexpr Rgb kBands[6] = {pal::kRed,   pal::kOrange, pal::kYellow,
                                          pal::kGreen, pal::kSky,    pal::kLilac};
        // The radius shrinks by 22 per band, the same as the stroke width, so the bands touch
        // without overlapping: 430, 408 and so on down to 320. Where hills are painted they come
        // later and hide the rainbow's feet.
        for (int i = 0; i < 6; ++i)
          p.Stroke([&](cairo_t* k) { cairo_arc(k, W * 0.3, H * 0.8, 430 - i * 22, kPi, 2 * kPi); },
                   kBands[i], 22, 0.45);
      }
      // The sun; in the dog house it keeps clear of the rate and next buttons at the top right.
      const double sunX = c.Has("DH_BG") ? W * 0.64 : W * 0.82;
      p.Flat([&](cairo_t* k) { Ellipse(k, sunX, H * 0.18, 70, 70); }, pal::kYellow);
      // Clouds are spread evenly across the width and alternate between 0.12 and 0.26 of the
      // height. They follow the sun, so one may pass in front of it.
      for (int i = 0; i < 5; ++i)
        p.Shape(
            [&](cairo_t* k) {
              Cloud(k, W * (0.12 + i * 0.2), H * (0.12 + (i % 2) * 0.14), 180, 70);
            },
            pal::kWhite, false, false, 0.9);
    }
    if (pl.pattern == 4 || pl.pattern == 3) {
      // Rolling hills of grass over the lower part (transparent above for pattern 4).
      if (pl.pattern == 4 || c.Has("Level") || c.Has("Splash") || c.Has("DH_BG")) {
        p.Shape(
            [&](cairo_t* k) {
              // The outline runs 10 units past the left, right and bottom edges, so no sliver of
              // background shows at the picture's border.
              cairo_move_to(k, -10, floorY - 40);
              cairo_curve_to(k, W * 0.3, floorY - 110, W * 0.6, floorY + 10, W + 10, floorY - 70);
              cairo_line_to(k, W + 10, H + 10);
              cairo_line_to(k, -10, H + 10);
              cairo_close_path(k);
            },
            pal::kGreen, false, false);
        p.Flat(
            [&](cairo_t* k) {
              // Multiples of fixed steps, wrapped by fmod, scatter the tufts without a random
              // generator, so the same size always gives the same picture. With W = 1000, tuft 8
              // has x = 1096 - 1000 = 96. The wrap for y keeps tuft centres at least 10 above the
              // bottom, provided H is more than about 148.
              for (int i = 0; i < 40; ++i) {
                double x = std::fmod(i * 137.0, W),
                       y = floorY + 40 + std::fmod(i * 71.0, H - floorY - 50);
                Ellipse(k, x, y, 14, 5);
              }
            },
            Lighter(pal::kGreen, 0.35));
      }
    }
  } else {
    p.Colour(pl.wall);
    cairo_paint(cr);
    p.Flat(
        [&](cairo_t* k) {
          if (pl.pattern == 0) {
            // Tiles of 66 on a pitch of 72 leave joints of 6. The last row can reach below floorY,
            // which is why the floor has to be painted after the wall.
            for (double x = 0; x < W; x += 72)
              for (double y = 0; y < floorY; y += 72) RoundRect(k, x + 3, y + 3, 66, 66, 8);
          } else if (pl.pattern == 1) {
            for (double x = 0; x < W; x += 80) cairo_rectangle(k, x, 0, 40, floorY);
          } else {
            // Shifts alternate rows of dots sideways: y = 30 gives 7.5, y = 120 gives 30, and y =
            // 210 wraps back to 7.5.
            for (double x = 20; x < W; x += 90)
              for (double y = 30; y < floorY; y += 90)
                Ellipse(k, x + std::fmod(y, 180) / 4, y, 9, 9);
          }
        },
        Lighter(pl.wall, 0.3));
    // Floor with boards and a soft skirting.
    p.Flat([&](cairo_t* k) { cairo_rectangle(k, 0, floorY, W, H - floorY); }, pl.floor);
    // Straddles the line between wall and floor, from 10 above to 8 below, and so hides the cut
    // ends of the wall pattern.
    p.Flat([&](cairo_t* k) { cairo_rectangle(k, 0, floorY - 10, W, 18); }, pal::kWhite, 0.85);
    p.Stroke(
        [&](cairo_t* k) {
          for (double y = floorY + 50; y < H; y += 50) {
            cairo_move_to(k, 0, y);
            cairo_line_to(k, W, y);
          }
        },
        Darker(pl.floor, 0.15), 2);
    // A window on the wall, below the HUD's home button and left of the progress bars that run
    // across the top of the stage.
    p.Shape([&](cairo_t* k) { RoundRect(k, W * 0.14, H * 0.26, 170, 190, 30); }, pal::kWhite);
    p.Flat([&](cairo_t* k) { RoundRect(k, W * 0.14 + 14, H * 0.26 + 14, 142, 162, 20); },
           Lighter(pal::kSky, 0.2));
    p.Shape([&](cairo_t* k) { Cloud(k, W * 0.14 + 85, H * 0.26 + 80, 100, 44); }, pal::kWhite,
            false, false);
  }
  // Props: emoji placed along the wall and floor, away from the play area in the centre.
  // The top right corner stays clear: the HUD's rate and done buttons sit there.
  static constexpr double kSpots[][3] = {{0.55, 0.14, 110}, {0.86, 0.55, 150}, {0.14, 0.62, 130},
                                         {0.68, 0.16, 100}, {0.34, 0.20, 90},  {0.17, 0.82, 100}};
  // Each row holds x and y as fractions of the picture and then the emoji's size. The loop below
  // is bounded by the length of kSpots but also indexes this table, so the two must keep the same
  // number of rows.
  static constexpr double kGround[][3] = {{0.16, 0.80, 90}, {0.84, 0.82, 100}, {0.28, 0.86, 70},
                                          {0.72, 0.86, 80}, {0.12, 0.70, 60},  {0.88, 0.70, 60}};
  const bool outdoor = pl.pattern >= 3;
  // Props beyond the sixth are ignored. Pattern 4 takes every place from kGround; pattern 3 leaves
  // the first prop up in the sky and puts the others on the ground, except for the two stems named
  // below, which use kSpots throughout, as rooms do.
  for (size_t i = 0; i < pl.props.size() && i < std::size(kSpots); ++i) {
    const double* at = outdoor && pl.pattern == 4 ? kGround[i] : kSpots[i];
    if (outdoor && pl.pattern == 3 && pl.stem != "DH_BG2" && pl.stem != "MS_Sky" && i >= 1)
      at = kGround[i];
    // An empty entry still uses up its index, so a list can leave a spot bare without moving the
    // props after it.
    if (!pl.props[i].empty()) p.Emoji(pl.props[i], W * at[0], H * at[1], at[2]);
  }
}

void Fallback(const Ctx& c) {
  Card(c, SceneColour(c.stem));
  c.p.Emoji("🐾", c.W() / 2, c.H() / 2, std::min(c.W(), c.H()) * 0.6);
}

// Part pictures of the standing puppy: translate stage coordinates into the picture.
void StandingPuppyPart(const Ctx& c, Part part) {
  StagePlace at = StandingPlace(part);
  cairo_t* cr = c.p.cr();
  cairo_save(cr);
  // Moves the part's stage position to the middle of the picture. For a place at (600, 400) and a
  // picture of 200 by 100 the shift is (-500, -350), which takes that point to (100, 50). The part
  // itself is drawn in unchanged stage coordinates.
  cairo_translate(cr, c.W() / 2 - at.x, c.H() / 2 - at.y);
  StandingPart(c.p, part);
  cairo_restore(cr);
}

void SeatedPart(const Ctx& c, Part part) {
  cairo_t* cr = c.p.cr();
  cairo_save(cr);
  // Slightly smaller than on the stage so the ears and the head's top stay inside the picture;
  // the three part pictures share the scale, so they still line up.
  cairo_translate(cr, c.W() / 2, c.H() / 2);
  cairo_scale(cr, 0.92, 0.92);
  // Cairo applies the latest transform to a point first: stage point (550, 386) moves to the
  // origin, is scaled there and then goes to the picture's centre. A point 100 to its right ends
  // up 92 right of the centre. Swapping these calls would scale the offsets too.
  cairo_translate(cr, -550, -(640 - 254));
  SeatedPuppy(c.p, part);
  cairo_restore(cr);
}

// Whole seated puppy scaled into the picture (menu puppy, play scene, close-ups).
void WholePuppy(const Ctx& c, double scale, double cx, double cy) {
  cairo_t* cr = c.p.cr();
  cairo_save(cr);
  // (cx, cy) is where stage point (550, 386) lands, and scaling happens about it, so changing
  // scale leaves that point in place.
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -550, -(640 - 254));
  // One picture: the body's eye holes are cut first, then the whites and pupils fill them (the
  // scenes with separate part pictures stack whites and pupils under the face instead).
  SeatedPuppy(c.p, Part::kBody);
  SeatedPuppy(c.p, Part::kWhites);
  SeatedPuppy(c.p, Part::kPupils);
  cairo_restore(cr);
}

// Tool icons without a plate (the plate is the button picture).
void ToolIcon(const Ctx& c, const Things& things, bool plainIsPressed, double margin) {
  // A second number marks the pressed picture, unless plainIsPressed turns the meaning round for
  // sets whose plain picture is the pressed one.
  bool pressed = c.n.size() >= 2;
  if (plainIsPressed) pressed = !pressed;
  double s = std::min(c.W(), c.H());
  if (pressed)
    c.p.Flat([&](cairo_t* k) { Ellipse(k, c.W() / 2, c.H() / 2, s * 0.48, s * 0.48); }, pal::kWhite,
             0.75);
  // The margin is a fraction taken from each side, so it must stay below 0.5: 0.15 of a 200 wide
  // picture leaves a box 140 wide. The pressed tilt shows on emoji only, since DrawThing doesn't
  // pass the angle to drawn objects.
  DrawThing(c.p, ThingAt(things, c.N(0)), c.W() * margin, c.H() * margin, c.W() * (1 - 2 * margin),
            c.H() * (1 - 2 * margin), pressed ? -0.15 : 0);
}

void ButtonPlate(const Ctx& c) {
  bool active = c.N(0) == 2;
  if (c.Has("SV_Btn")) active = c.N(0) == 1;  // the salon's first picture is the chosen look
  Plate(c, SceneColour(c.stem), active);
}

// A splat of wet mud: one soft blob with a wavy rim and splashes round it, darker at its
// edge, with a wet shine (not crumbs: one mass, no separate round dots).
void Dirt(const Ctx& c) {
  const Painter& p = c.p;
  // This number alone sets the splat's look, so a given picture always comes out the same. Shade
  // and lobe count repeat every three numbers, but the rim's phase and the splashes' angles keep
  // changing: 1 and 4 share a shade and seven lobes and still differ in outline.
  const int j = c.N(0);
  const double W = c.W(), H = c.H(), cx = W / 2, cy = H / 2;
  const Rgb mud = Mix(pal::kBrown, pal::kInk, 0.2 + 0.08 * (j % 3));
  auto blob = [&](cairo_t* k) {
    const int lobes = 6 + j % 3;
    cairo_new_sub_path(k);
    // The lobe count must stay a whole number, so that the rim at a full turn meets its start
    // without a notch. The two waves add at most 0.19, which keeps the rim within 0.43 of the
    // width and 0.41 of the height from the centre, inside the picture.
    for (int i = 0; i <= 72; ++i) {
      const double a = i * 2 * kPi / 72;
      const double wobble = 1 + 0.13 * std::sin(lobes * a + j) + 0.06 * std::sin(3 * a + 2 * j);
      cairo_line_to(k, cx + std::cos(a) * W * 0.36 * wobble, cy + std::sin(a) * H * 0.34 * wobble);
    }
    cairo_close_path(k);
  };
  p.Flat(blob, mud, 0.92);
  p.Stroke(blob, Darker(mud, 0.3), 1.5, 0.6);
  for (int i = 0; i < 3; ++i) {  // splashes flung out of the splat
    // Steps of 2.1 radians, about 120 degrees, spread the three splashes round the blob. Their
    // outer edges reach 0.48 of the width and 0.46 of the height, so none is cut off.
    const double a = j * 1.3 + i * 2.1;
    p.Flat(
        [&](cairo_t* k) {
          Ellipse(k, cx + std::cos(a) * W * 0.43, cy + std::sin(a) * H * 0.41, W * 0.05, H * 0.05);
        },
        mud, 0.9);
  }
  p.Flat([&](cairo_t* k) { Ellipse(k, cx - W * 0.1, cy - H * 0.1, W * 0.12, H * 0.07); },
         Lighter(mud, 0.45), 0.7);
}

void WaterDrop(const Ctx& c) {
  // Short of the bottom edge by the shadow's offset and the outline.
  c.p.Shape([&](cairo_t* k) { Drop(k, c.W() / 2, c.H() / 2, c.W() * 0.7, c.H() * 0.76); },
            c.Has("Shampoo") ? pal::kPink : pal::kSky);
}

void DoneSign(const Ctx& c) { Badge(c.p, {0, 0, c.W(), c.H()}); }

void StarPic(const Ctx& c) {
  double r = std::min(c.W(), c.H()) / 2 - 3;
  c.p.Shape([&](cairo_t* k) { Star(k, c.W() / 2, c.H() / 2 + 1, r, r * 0.5); }, pal::kYellow);
}

// Unlike GlyphButton this draws a disc for any proportions and puts an emoji on it. The red bar
// comes last so that it crosses the emoji.
void RoundButton(const Ctx& c, const std::string& glyph, Rgb col, bool crossed) {
  const Painter& p = c.p;
  double r = std::min(c.W(), c.H()) / 2 - 4;
  ButtonDisc(p, c.W() / 2, c.H() / 2, r, col);
  p.Emoji(glyph, c.W() / 2, c.H() / 2, r * 1.1);
  if (crossed)
    p.Stroke(
        [&](cairo_t* k) {
          cairo_move_to(k, c.W() / 2 - r * 0.6, c.H() / 2 + r * 0.6);
          cairo_line_to(k, c.W() / 2 + r * 0.6, c.H() / 2 - r * 0.6);
        },
        pal::kRed, r * 0.18);
}

void Text(const Ctx& c, const std::string& text, Rgb col, double size, const std::string& glyph) {
  // With a glyph, the label's centre moves from 50% to 56% of the width to make room: in a picture
  // 500 wide the emoji sits at 60 and the text is centred on 280. The text isn't fitted to the
  // width, so the caller has to choose a size that suits it.
  if (!glyph.empty()) c.p.Emoji(glyph, c.W() * 0.12, c.H() / 2, c.H() * 0.5);
  c.p.Label(text, glyph.empty() ? c.W() / 2 : c.W() * 0.56, c.H() / 2, size, col);
}

void Popup(const Ctx& c) {
  Panel(c, SceneColour(c.stem));
  if (c.Has("Border")) {
    cairo_t* cr = c.p.cr();
    cairo_save(cr);
    // Clearing erases the panel's middle to transparency and leaves a frame, so it has to follow
    // Panel. The operator is part of the graphics state; without the restore, later drawing on
    // this context would erase as well.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    RoundRect(cr, 24, 24, c.W() - 48, c.H() - 52, 16);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

// Numbered objects shown as emoji on a card or by themselves.
void EmojiItem(const Ctx& c, const char* const* glyphs, int count, int index, bool card,
               double rot) {
  if (card) Card(c, Cycle(index));
  double s = std::min(c.W(), c.H()) * (card ? 0.78 : 0.92);
  // Indexes count from 1 and wrap both ways: with a count of 5, index 6 gives the first glyph and
  // index 0 the last. Adding count before the second remainder is needed because % keeps the sign
  // of a negative operand. The count must be above zero and no more than the array's length.
  c.p.Emoji(glyphs[((index - 1) % count + count) % count], c.W() / 2, c.H() / 2, s, rot);
}

const char* const kSigns[5] = {"🦴", "❤️", "🐾", "⭐", "🌼"};

void SoftShadow(const Ctx& c) {
  const double W = c.W(), H = c.H();
  // The half height is capped at a fifth of the width, so a tall picture still gets a flat shadow:
  // 200 by 200 gives half axes of 96 and 40, while 200 by 40 gives 96 and 16.
  c.p.Flat([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 4, std::min(H / 2 - 4, W * 0.2)); },
           pal::kInk, 0.25);
}

}  // namespace biscuit::assets

// The game's own chrome, shared by every scene: the HUD and popup buttons, the parental gate,
// the exit popup, the shade, the hint hand and arrow, and the particle pictures.
#include <cmath>
#include <stdexcept>

#include "art.h"

namespace biscuit::assets {
namespace {

void HandPic(const Ctx& c) {
  // Pointing finger up: the fingertip touches the top edge 30% from the left.
  const Painter& p = c.p;
  // fx is the finger's centre line, and the finger, the nail and the hand are all placed from it.
  // Moving it moves the spot the hand points at.
  double W = c.W(), H = c.H(), fx = W * 0.3;
  p.Shape(
      [&](cairo_t* k) {
        RoundRect(k, fx - W * 0.11, 0.5, W * 0.22, H * 0.55, W * 0.11);
        // The hand starts at 0.38 of the height while the finger runs down past 0.55, so the two
        // overlap and leave no gap. Across, it spans 0.18 to 0.92 of the width.
        RoundRect(k, fx - W * 0.12, H * 0.38, W * 0.74, H * 0.56, W * 0.18);
      },
      pal::kCream);
  p.Stroke(
      [&](cairo_t* k) {
        for (int i = 0; i < 2; ++i) {
          // Two short creases at 0.46 and 0.63 of the width mark off the folded fingers.
          double x = fx + W * (0.16 + 0.17 * i);
          cairo_move_to(k, x, H * 0.42);
          cairo_line_to(k, x, H * 0.56);
        }
      },
      pal::kInk, 2.5);
  // The shape starts at 0.5, so this cream strip repaints the top from 0 and brings the fingertip
  // right to the edge. The nail has to follow it, or its upper part would be covered.
  p.Flat([&](cairo_t* k) { RoundRect(k, fx - W * 0.11, 0, W * 0.22, H * 0.1, 6); }, pal::kCream);
  p.Flat([&](cairo_t* k) { RoundRect(k, fx - W * 0.07, H * 0.03, W * 0.14, H * 0.08, 5); },
         pal::kPink, 0.6);
}

void ArrowPic(const Ctx& c) {
  // Points down; the tip is the bottom centre pixel.
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  p.Shape(
      [&](cairo_t* k) {
        cairo_move_to(k, W * 0.3, 3);
        cairo_line_to(k, W * 0.7, 3);
        cairo_line_to(k, W * 0.7, H * 0.45);
        cairo_line_to(k, W - 3, H * 0.45);
        // The other corners keep 3 units away from the edges, but the tip goes the full height,
        // because whoever places the arrow relies on its tip being at the very bottom.
        cairo_line_to(k, W / 2, H);
        cairo_line_to(k, 3, H * 0.45);
        cairo_line_to(k, W * 0.3, H * 0.45);
        cairo_close_path(k);
      },
      pal::kOrange, false);
}

// The kind of particle is found from a word in its name, and the first word that fits wins. Apart
// from the confetti the pictures are pure white, so a tint that multiplies gives them exactly its
// own colour.
void Particle(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  cairo_t* cr = p.cr();
  // A round glow that fades from the given alpha at the centre to nothing at half the shorter
  // side. Beyond that radius cairo extends the last stop, whose alpha is 0, so the corners stay
  // clear although the whole surface is painted.
  auto soft = [&](double alpha_centre) {
    cairo_pattern_t* g =
        cairo_pattern_create_radial(W / 2, H / 2, 0, W / 2, H / 2, std::min(W, H) / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha_centre);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so ours is released here; without this
    // call each glow would leak one.
    cairo_pattern_destroy(g);
  };
  if (c.Has("Star")) {
    p.Flat([&](cairo_t* k) { Star(k, W / 2, H / 2 + 1, W / 2 - 1, W / 4.5); }, pal::kWhite);
  } else if (c.Has("Bubble")) {
    p.Flat([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 2, H / 2 - 2); }, pal::kWhite, 0.35);
    p.Stroke([&](cairo_t* k) { Ellipse(k, W / 2, H / 2, W / 2 - 2, H / 2 - 2); }, pal::kWhite, 2);
    p.Flat([&](cairo_t* k) { Ellipse(k, W * 0.35, H * 0.35, 3, 2); }, pal::kWhite);
  } else if (c.Has("Drop")) {
    p.Flat([&](cairo_t* k) { Drop(k, W / 2, H / 2, W * 0.7, H * 0.95); }, pal::kWhite);
  } else if (c.Has("Puff")) {
    soft(0.9);
  } else if (c.Has("Dot")) {
    soft(1.0);
  } else if (c.Has("Confetti")) {
    // Three bright bands, so every spinning piece reads as coloured paper whatever its tint.
    const Rgb bands[3] = {pal::kPink, pal::kYellow, pal::kSky};
    for (int i = 0; i < 3; ++i) {
      // The bands share the height left inside a margin of 2. For a height of 16 they start at 2,
      // 6 and 10, are 4 high and end at 14.
      double y0 = 2 + (H - 4) * i / 3.0;
      p.Flat([&](cairo_t* k) { RoundRect(k, 2, y0, W - 4, (H - 4) / 3.0, 2); }, bands[i]);
    }
  } else if (c.Has("Fur")) {
    p.Stroke(
        [&](cairo_t* k) {
          for (int i = -1; i <= 1; ++i) {
            // The three hairs stand 4 units apart at the root and 7 at the tip, so the tuft
            // spreads upwards.
            cairo_move_to(k, W / 2 + i * 4, H - 3);
            cairo_curve_to(k, W / 2 + i * 6, H / 2, W / 2 + i * 3, H / 3, W / 2 + i * 7, 3);
          }
        },
        pal::kWhite, 2.5);
  } else {
    // A particle with none of the words above still gets a plain white piece.
    p.Flat([&](cairo_t* k) { RoundRect(k, 2, 2, W - 4, H - 4, 3); }, pal::kWhite);
  }
}

void Gate(const Ctx& c) {
  const Painter& p = c.p;
  double W = c.W(), H = c.H();
  // The gate's digits are white labels: the answer boxes and the keys are a deep blue under
  // them, so what the grown-up types can be read.
  const Rgb deep = Darker(pal::kBlue, 0.4);
  if (c.stem == "PWD_Box") {
    p.Shape([&](cairo_t* k) { RoundRect(k, 4, 4, W - 8, H - 10, 12); }, deep);
    p.Flat([&](cairo_t* k) { RoundRect(k, 10, 9, W - 20, H * 0.3, 8); }, pal::kWhite, 0.18);
    return;
  }
  if (c.stem == "PWD_Btn") {
    p.Shape([&](cairo_t* k) { Ellipse(k, W / 2, H / 2 - 1, W / 2 - 4, H / 2 - 5); }, deep);
    p.Flat([&](cairo_t* k) { Ellipse(k, W / 2, H * 0.2, W * 0.24, H * 0.08); }, pal::kWhite, 0.2);
    return;
  }
  // The rule in KitArt admits three names, and the other two have returned by now, so this draws
  // PWD_Frame. PWD_Close and PWD_Back are not in that rule; they are buttons in ChromeButton's
  // table.
  Popup(c);
}

void Exit(const Ctx& c) {
  if (c.stem == "ExiteLayer_TextMain") return Text(c, "Leave the game?", pal::kOrange, 40, "🚪");
  if (c.stem == "ExiteLayer_TextLevel") return Text(c, "Back to the games?", pal::kOrange, 38, "🏠");
  // The Yes and No buttons arrive here, as the rule for this function takes every name with the
  // popup's prefix. Their looks are in ChromeButton's table.
  ChromeButton(c);
}

// Paints the whole surface black at 0.6, so 40 percent of what lies under it still shows.
void Shade(const Ctx& c) {
  cairo_set_source_rgba(c.p.cr(), 0, 0, 0, 0.6);
  cairo_paint(c.p.cr());
}

void CloseBox(const Ctx& c) {
  const Painter& p = c.p;
  p.Shape([&](cairo_t* k) { RoundRect(k, 2, 2, c.W() - 4, c.H() - 5, 8); }, pal::kRed, false);
  p.Stroke(
      [&](cairo_t* k) {
        cairo_move_to(k, c.W() * 0.3, c.H() * 0.3);
        cairo_line_to(k, c.W() * 0.7, c.H() * 0.7);
        // A new move_to starts the second diagonal on its own; a line_to here would join the two
        // strokes along the side.
        cairo_move_to(k, c.W() * 0.7, c.H() * 0.3);
        cairo_line_to(k, c.W() * 0.3, c.H() * 0.7);
      },
      pal::kWhite, 4);
}

}  // namespace

// Draws the button whose name equals the stem. It is the last resort for pictures that no rule
// matches, and other art calls it directly for shared buttons, so a new common button usually
// needs just one more row in the table.
void ChromeButton(const Ctx& c) {
  struct B {
    std::string_view stem;
    Glyph glyph;
    Rgb col;
    // Set in the rows for sound and music turned off. They reuse the glyph of the switched-on
    // button, and grey with this flag tells the two states apart.
    bool crossed;
  };
  // Action colours: green goes on, red closes or says no, yellow plays, orange rates, sky
  // goes home, grey is a switch turned off.
  static const B kB[] = {
      {"Setting_Back", Glyph::kHome, pal::kSky, false},
      {"Setting_More", Glyph::kPlus, pal::kGreen, false},
      {"Setting_MusicOff", Glyph::kMusic, pal::kGrey, true},
      {"Setting_MusicOn", Glyph::kMusic, pal::kPink, false},
      {"Setting_Rate", Glyph::kStar, pal::kOrange, false},
      {"Setting_SoundOff", Glyph::kSound, pal::kGrey, true},
      {"Setting_SoundOn", Glyph::kSound, pal::kLilac, false},
      {"home", Glyph::kHome, pal::kBlue, false},
      {"NextBtn", Glyph::kNext, pal::kGreen, false},
      {"Privacy-policy", Glyph::kPage, pal::kMint, false},
      {"camera", Glyph::kCamera, pal::kYellow, false},
      {"PWD_Close", Glyph::kCross, pal::kRed, false},
      {"Btn_Close", Glyph::kCross, pal::kRed, false},
      {"SV_PanelDone", Glyph::kTick, pal::kGreen, false},
      {"ExiteLayer_Yes", Glyph::kTick, pal::kGreen, false},
      {"ExiteLayer_No", Glyph::kCross, pal::kRed, false},
      {"PWD_Back", Glyph::kDelete, pal::kOrange, false},
      {"MS_PlayBtnFront", Glyph::kPlay, pal::kGreen, false},
  };
  // Tested before the table because this face is a wide pill sized to its picture, while the rows
  // below are drawn by GlyphButton.
  if (c.stem == "LS_PlayFront") {
    // The level card's play face: a wide green pill with a big play sign, easy to see and hit.
    ButtonPill(c.p, {4, 4, c.W() - 8, c.H() - 6}, pal::kGreen);
    DrawGlyph(c.p, Glyph::kPlay, c.W() / 2 + 3, c.H() / 2 - 1.5, (c.H() - 10) * 0.95);
    return;
  }
  for (const auto& b : kB)
    if (b.stem == c.stem) return GlyphButton(c, b.glyph, b.col, b.crossed);
  Fallback(c);
}

// Draws the game's icon at the given size and writes it as a PNG, throwing if the file cannot be
// written.
void DrawIcon(int size, const Sources& src, const std::filesystem::path& out) {
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surf);
  {
    // The inner block ends the painter's life before cairo_destroy releases the context it draws
    // with.
    Painter p(cr, size, size, ThreadFonts(src));
    // The icon is laid out on a 256 by 256 square and scaled: at size 64 the factor is 0.25, and
    // the plate of 240 becomes 60 wide. The divisor must stay a floating-point number, as
    // whole-number division would give 0 for sizes below 256.
    const double s = size / 256.0;
    cairo_scale(cr, s, s);
    p.Shape([](cairo_t* k) { RoundRect(k, 8, 8, 240, 236, 56); }, pal::kSky);
    cairo_save(cr);
    RoundRect(cr, 10, 10, 236, 232, 54);
    // The green hill is wider than the icon, from -22 to 278, and runs below it, so it is clipped
    // to the inside of the plate. The clip is lifted before the head is drawn, which may therefore
    // cross the plate's edge.
    cairo_clip(cr);
    p.Flat([](cairo_t* k) { Ellipse(k, 128, 240, 150, 44); }, pal::kGreen, 0.9);
    cairo_restore(cr);
    Head(p, 128, 136, 0.74, true);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surf);
  cairo_status_t st = cairo_surface_write_to_png(surf, out.c_str());
  cairo_surface_destroy(surf);
  // The status is kept and the surface freed before the throw, so a failed write does not leak the
  // surface.
  if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + out.string());
}

// This table stands first in art_list.h, so its patterns win over those of the scenes. A scene's
// picture must not take a name that fits one of them.
ArtTable KitArt() {
  return {
      {"Black_BG", Shade},     {"CloseNormal", CloseBox}, {"Hand_Indication", HandPic},
      {"arrow", ArrowPic},     {"Particle_.*", Particle}, {"PWD_(Box|Btn|Frame)", Gate},
      {"ExiteLayer_.*", Exit},
  };
}

}  // namespace biscuit::assets

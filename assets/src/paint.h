// Drawing helpers shared by every picture: palette, outlined soft shapes, emoji and labels.
#pragma once

#include <cairo-ft.h>
#include <cairo.h>

#include <functional>
#include <string>

#include "pack.h"

namespace biscuit::assets {

struct Rgb {
  double r, g, b;
};

// The small bright palette every picture draws from.
namespace pal {
inline constexpr Rgb kInk{0.36, 0.23, 0.19};  // the one outline colour
inline constexpr Rgb kFur{0.98, 0.84, 0.60};
inline constexpr Rgb kFurDark{0.82, 0.56, 0.34};
inline constexpr Rgb kCream{1.0, 0.97, 0.91};
inline constexpr Rgb kWhite{1.0, 1.0, 1.0};
inline constexpr Rgb kPink{1.0, 0.56, 0.67};
inline constexpr Rgb kRed{0.94, 0.33, 0.33};
inline constexpr Rgb kOrange{1.0, 0.63, 0.28};
inline constexpr Rgb kYellow{1.0, 0.85, 0.30};
inline constexpr Rgb kGreen{0.46, 0.80, 0.40};
inline constexpr Rgb kMint{0.52, 0.89, 0.74};
inline constexpr Rgb kSky{0.47, 0.78, 0.98};
inline constexpr Rgb kBlue{0.30, 0.55, 0.92};
inline constexpr Rgb kLilac{0.72, 0.60, 0.95};
inline constexpr Rgb kBrown{0.62, 0.40, 0.26};
inline constexpr Rgb kGrey{0.78, 0.80, 0.84};
inline constexpr Rgb kDark{0.20, 0.18, 0.22};
// Colours cycled through by numbered families (item j uses kCycle[(j-1) % 10]).
inline constexpr Rgb kCycle[10] = {kPink,   kSky,  kYellow, kGreen, kLilac,
                                   kOrange, kMint, kRed,    kBlue,  {0.70, 0.36, 0.78}};
}  // namespace pal

Rgb Mix(Rgb a, Rgb b, double t);
inline Rgb Lighter(Rgb c, double t = 0.35) { return Mix(c, pal::kWhite, t); }
inline Rgb Darker(Rgb c, double t = 0.25) { return Mix(c, pal::kInk, t); }
inline const Rgb& Cycle(int j) { return pal::kCycle[((j - 1) % 10 + 10) % 10]; }

// Fonts are per thread: FreeType faces must not be shared between threads.
struct Fonts;
Fonts& ThreadFonts(const Sources& src);
void ReleaseThreadFonts();
void ShutdownFonts();

using PathFn = std::function<void(cairo_t*)>;

class Painter {
 public:
  Painter(cairo_t* cr, int w, int h, Fonts& fonts) : cr_(cr), w_(w), h_(h), fonts_(fonts) {}
  cairo_t* cr() const { return cr_; }
  int w() const { return w_; }
  int h() const { return h_; }
  // Outline weight: one weight everywhere, thinner only on tiny pictures.
  double line() const { return (w_ < 48 || h_ < 40) ? 2.0 : 3.5; }

  void Colour(Rgb c, double a = 1.0) const { cairo_set_source_rgba(cr_, c.r, c.g, c.b, a); }
  // Soft drop shadow, fill with a top highlight, then the ink outline.
  void Shape(const PathFn& path, Rgb fill, bool shadow = true, bool outline = true,
             double alpha = 1.0) const;
  void Flat(const PathFn& path, Rgb fill, double alpha = 1.0) const;
  void Stroke(const PathFn& path, Rgb c, double width, double alpha = 1.0) const;

  // A colour emoji centred at (cx, cy) whose larger side is `size`.
  void Emoji(const std::string& utf8, double cx, double cy, double size, double rot = 0) const;
  // A colour emoji whose visible ink fills the box (x, y, w, h), standing on its bottom edge;
  // it may be stretched up to maxStretch times along one axis to fill a box of another shape.
  void EmojiInBox(const std::string& utf8, double x, double y, double w, double h,
                  double maxStretch = 1.0) const;
  // Rounded label; `outline` draws an ink rim and a white halo for legibility.
  void Label(const std::string& text, double cx, double cy, double size, Rgb fill,
             bool outline = true) const;

 private:
  cairo_t* cr_;
  int w_, h_;
  Fonts& fonts_;
};

// Path builders.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Star(cairo_t* cr, double cx, double cy, double ro, double ri, int points = 5, double rot = 0);
void Heart(cairo_t* cr, double cx, double cy, double s);
void Drop(cairo_t* cr, double cx, double cy, double w, double h);
void Cloud(cairo_t* cr, double cx, double cy, double w, double h);

}  // namespace biscuit::assets

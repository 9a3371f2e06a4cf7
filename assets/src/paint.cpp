// Drawing helpers: fonts per thread, soft outlined shapes, emoji and labels.
#include "paint.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace biscuit::assets {

// Paints the shared look of the pictures on a cairo context: soft shapes, emoji and lettering. The
// path builders only add to the current path; Painter takes such paths as callbacks and colours
// them. A thread gets its faces from ThreadFonts and its Painter keeps a reference to them, so
// ReleaseThreadFonts must wait until that painting is done. Each thread that opened fonts releases
// its own, and ShutdownFonts comes last, since it frees the FreeType libraries under the faces.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Plain handles with no destructor: dropping the struct frees none of them. ReleaseThreadFonts
// gives up the two faces, and the library stays in g_libraries until ShutdownFonts.
struct Fonts {
  FT_Library lib = nullptr;
  cairo_font_face_t* emoji = nullptr;
  cairo_font_face_t* text = nullptr;
};

namespace {

std::mutex g_fonts_mutex;
std::vector<FT_Library> g_libraries;  // freed once cairo has let go of every face
thread_local std::unique_ptr<Fonts> t_fonts;
// Cairo tells user data keys apart by address, so the contents do not matter.
const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

cairo_font_face_t* OpenFace(FT_Library lib, const std::filesystem::path& file, int flags) {
  FT_Face face = nullptr;
  if (FT_New_Face(lib, file.c_str(), 0, &face) != 0)
    throw std::runtime_error("cannot open font " + file.string());
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, flags);
  // Ties the FreeType face to the life of the cairo face. Cairo's caches can hold the face after
  // our own reference is gone, so closing it directly could pull it from under them.
  cairo_font_face_set_user_data(cf, &kFaceKey, face, DoneFace);
  return cf;
}

}  // namespace

// The first call on a thread opens the fonts; later calls return the same ones and ignore src. If
// a font fails to open, t_fonts stays empty and the next call tries again.
Fonts& ThreadFonts(const Sources& src) {
  if (!t_fonts) {
    auto f = std::make_unique<Fonts>();
    std::lock_guard lock(g_fonts_mutex);
    FT_Init_FreeType(&f->lib);
    // Listed before the faces are opened, so ShutdownFonts frees the library even when OpenFace
    // throws.
    g_libraries.push_back(f->lib);
    f->emoji = OpenFace(f->lib, src.emoji, FT_LOAD_COLOR);
    f->text = OpenFace(f->lib, src.font, 0);
    t_fonts = std::move(f);
  }
  return *t_fonts;
}

void ReleaseThreadFonts() {
  if (!t_fonts) return;
  std::lock_guard lock(g_fonts_mutex);
  cairo_font_face_destroy(t_fonts->emoji);
  cairo_font_face_destroy(t_fonts->text);
  t_fonts.reset();
}

void ShutdownFonts() {
  ReleaseThreadFonts();
  // Locked only now because ReleaseThreadFonts takes the same mutex, which is not recursive.
  std::lock_guard lock(g_fonts_mutex);
  // Makes cairo drop its cached fonts, which runs DoneFace on their faces. This must precede
  // FT_Done_FreeType, which destroys a library's remaining faces itself and would leave DoneFace
  // with dead pointers.
  cairo_debug_reset_static_data();
  for (FT_Library lib : g_libraries) FT_Done_FreeType(lib);
  g_libraries.clear();
}

// With a shadow the path callback runs twice, so it must build the same path each time.
void Painter::Shape(const PathFn& path, Rgb fill, bool shadow, bool outline, double alpha) const {
  const double lw = line();
  if (shadow) {
    cairo_save(cr_);
    // At the usual line weight of 3.5 the shadow falls 2.1 to the right and 3.85 down.
    cairo_translate(cr_, lw * 0.6, lw * 1.1);
    path(cr_);
    cairo_set_source_rgba(cr_, pal::kInk.r, pal::kInk.g, pal::kInk.b, 0.22 * alpha);
    cairo_fill(cr_);
    cairo_restore(cr_);
  }
  cairo_save(cr_);
  path(cr_);
  Colour(fill, alpha);
  cairo_fill_preserve(cr_);
  // Gentle highlight: a light band over the upper part of the shape.
  double x1, y1, x2, y2;
  cairo_path_extents(cr_, &x1, &y1, &x2, &y2);
  cairo_clip_preserve(cr_);
  // The gradient follows the shape's own height: for a shape from y 0 to 100 the white fades out
  // at 45, then a faint ink tint grows towards the bottom.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, y1, 0, y2);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.30 * alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.45, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(g, 1, pal::kInk.r, pal::kInk.g, pal::kInk.b, 0.10 * alpha);
  cairo_set_source(cr_, g);
  cairo_fill_preserve(cr_);
  cairo_pattern_destroy(g);
  // Half of the outline's width lies outside the path, and the clip would cut it off.
  cairo_reset_clip(cr_);
  if (outline) {
    cairo_set_line_width(cr_, lw);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    Colour(pal::kInk, alpha);
    cairo_stroke(cr_);
  }
  // Cairo's save and restore do not cover the path. Without an outline it would still be there and
  // join the next shape.
  cairo_new_path(cr_);
  cairo_restore(cr_);
}

void Painter::Flat(const PathFn& path, Rgb fill, double alpha) const {
  cairo_save(cr_);
  path(cr_);
  Colour(fill, alpha);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void Painter::Stroke(const PathFn& path, Rgb c, double width, double alpha) const {
  cairo_save(cr_);
  path(cr_);
  cairo_set_line_width(cr_, width);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  Colour(c, alpha);
  cairo_stroke(cr_);
  cairo_restore(cr_);
}

void Painter::Emoji(const std::string& utf8, double cx, double cy, double size, double rot) const {
  if (utf8.empty() || size <= 0) return;
  cairo_save(cr_);
  cairo_set_font_face(cr_, fonts_.emoji);
  cairo_set_font_size(cr_, 100);
  cairo_text_extents_t ex;
  cairo_text_extents(cr_, utf8.c_str(), &ex);
  double big = std::max(ex.width, ex.height);
  // A blank glyph can measure zero; this avoids dividing by it.
  if (big <= 0) big = 100;
  double s = size / big;
  cairo_translate(cr_, cx, cy);
  cairo_rotate(cr_, rot);
  cairo_scale(cr_, s, s);
  // Centres the measured box on the origin, so the rotation turns the emoji about (cx, cy).
  cairo_move_to(cr_, -ex.x_bearing - ex.width / 2, -ex.y_bearing - ex.height / 2);
  cairo_show_text(cr_, utf8.c_str());
  cairo_restore(cr_);
}

void Painter::EmojiInBox(const std::string& utf8, double x, double y, double w, double h,
                         double maxStretch) const {
  if (utf8.empty() || w <= 0 || h <= 0) return;
  // Measure the glyph's ink (its picture has transparent padding) on a scratch surface.
  constexpr int kScratch = 160;
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kScratch, kScratch);
  cairo_t* k = cairo_create(scratch);
  cairo_set_font_face(k, fonts_.emoji);
  cairo_set_font_size(k, 100);
  cairo_text_extents_t ex;
  cairo_text_extents(k, utf8.c_str(), &ex);
  // Puts the measured box at (30, 30), leaving a margin for ink outside it. The final drawing
  // reuses ox and oy, so the pixel bounds found here still apply.
  const double ox = 30 - ex.x_bearing, oy = 30 - ex.y_bearing;
  cairo_move_to(k, ox, oy);
  cairo_show_text(k, utf8.c_str());
  cairo_destroy(k);
  cairo_surface_flush(scratch);
  const unsigned char* d = cairo_image_surface_get_data(scratch);
  const int stride = cairo_image_surface_get_stride(scratch);
  // Starts as an inside-out box: if no pixel has alpha above 24, x1 stays below x0 and nothing is
  // drawn.
  int x0 = kScratch, y0 = kScratch, x1 = -1, y1 = -1;
  for (int yy = 0; yy < kScratch; ++yy)
    for (int xx = 0; xx < kScratch; ++xx)
      if (d[yy * stride + xx * 4 + 3] > 24) {  // alpha byte of a little-endian ARGB32 pixel
        x0 = std::min(x0, xx);
        y0 = std::min(y0, yy);
        x1 = std::max(x1, xx);
        y1 = std::max(y1, yy);
      }
  cairo_surface_destroy(scratch);
  if (x1 < x0) return;
  const double iw = x1 - x0 + 1, ih = y1 - y0 + 1;
  // Uniform fit first, then stretch the short way up to maxStretch to fill the box.
  double sx = std::min(w / iw, h / ih), sy = sx;
  // For 100 x 100 ink in a 200 x 100 box with maxStretch 1.5, the uniform scale is 1; sx then
  // grows to 1.5 and sy stays at 1, held by the height.
  sx = std::min(w / iw, sy * maxStretch);
  sy = std::min(h / ih, sx * maxStretch);
  cairo_save(cr_);
  cairo_translate(cr_, x + w / 2, y + h);  // ink bottom-centred in the box
  cairo_scale(cr_, sx, sy);
  cairo_translate(cr_, -(x0 + iw / 2), -(y0 + ih));
  cairo_set_font_face(cr_, fonts_.emoji);
  cairo_set_font_size(cr_, 100);
  cairo_move_to(cr_, ox, oy);
  cairo_show_text(cr_, utf8.c_str());
  cairo_restore(cr_);
}

void Painter::Label(const std::string& text, double cx, double cy, double size, Rgb fill,
                    bool outline) const {
  cairo_save(cr_);
  cairo_set_font_face(cr_, fonts_.text);
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t ex;
  cairo_text_extents(cr_, text.c_str(), &ex);
  cairo_move_to(cr_, cx - ex.x_bearing - ex.width / 2, cy - ex.y_bearing - ex.height / 2);
  cairo_text_path(cr_, text.c_str());
  if (outline) {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    // Widest stroke first, each later layer covering the middle of the last. At size 50 the white
    // is 11 wide and the ink 4, so 2 units of ink and 3.5 of white show outside the letters.
    cairo_set_line_width(cr_, std::max(4.0, size * 0.22));
    Colour(pal::kWhite);
    cairo_stroke_preserve(cr_);
    cairo_set_line_width(cr_, std::max(2.0, size * 0.08));
    Colour(pal::kInk);
    cairo_stroke_preserve(cr_);
  }
  Colour(fill);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Keeps opposite corners from overlapping: a 100 x 20 box asked for radius 30 gets 10 and
  // becomes a pill.
  r = std::min({r, w / 2, h / 2});
  const double pi = std::numbers::pi;
  // Without a new sub-path, cairo would draw a line from the current point to the first arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
  // The path keeps its stretched form while the scale is undone, so a later stroke has even width
  // all round.
  cairo_restore(cr);
}

void Star(cairo_t* cr, double cx, double cy, double ro, double ri, int points, double rot) {
  const double pi = std::numbers::pi;
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Corners alternate between ro and ri, starting with an outer one at the top when rot is 0.
    // Five points give ten corners, 36 degrees apart.
    double a = rot - pi / 2 + i * pi / points;
    double r = (i % 2) ? ri : ro;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void Heart(cairo_t* cr, double cx, double cy, double s) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy + s * 0.45);
  cairo_curve_to(cr, cx - s * 1.1, cy - s * 0.25, cx - s * 0.45, cy - s * 0.95, cx, cy - s * 0.4);
  cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.95, cx + s * 1.1, cy - s * 0.25, cx, cy + s * 0.45);
  cairo_close_path(cr);
}

void Drop(cairo_t* cr, double cx, double cy, double w, double h) {
  // Tip at the top, round bottom; (cx, cy) is the centre of the box.
  const double r = w / 2;
  // bc is the centre height of the round end: a 20 x 40 drop centred on 0 has its tip at -20, bc
  // at 10 and its bottom at 20.
  const double top = cy - h / 2, bc = cy + h / 2 - r;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, top);
  cairo_curve_to(cr, cx + r * 0.3, top + h * 0.25, cx + r, bc - r * 0.5, cx + r, bc);
  cairo_arc(cr, cx, bc, r, 0, std::numbers::pi);
  cairo_curve_to(cr, cx - r, bc - r * 0.5, cx - r * 0.3, top + h * 0.25, cx, top);
  cairo_close_path(cr);
}

void Cloud(cairo_t* cr, double cx, double cy, double w, double h) {
  const double pi = std::numbers::pi;
  const double x0 = cx - w / 2, y1 = cy + h / 2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x0 + h * 0.3, y1);
  // The first arc starts on the base line y1 and the last one ends there, so closing the path
  // draws the flat underside.
  cairo_arc(cr, x0 + h * 0.3, y1 - h * 0.3, h * 0.3, pi / 2, 3 * pi / 2);
  cairo_arc(cr, x0 + w * 0.35, cy - h * 0.05, h * 0.38, pi, 1.85 * pi);
  cairo_arc(cr, x0 + w * 0.62, cy - h * 0.06, h * 0.44, 1.1 * pi, 1.95 * pi);  // top: cy - h/2
  cairo_arc(cr, x0 + w - h * 0.32, y1 - h * 0.32, h * 0.32, 1.4 * pi, 2.5 * pi);
  cairo_close_path(cr);
}

}  // namespace biscuit::assets

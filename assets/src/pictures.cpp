// Every picture of the pack: the rule tables of the art files (art_list.h), tried in order, pick
// the drawer of each picture by its name.
#include <png.h>

#include <cstdio>
#include <regex>
#include <stdexcept>

#include "art.h"

namespace biscuit::assets {

#define BISCUIT_ART(name) ArtTable name();
#include "art_list.h"
#undef BISCUIT_ART

namespace {

// Tried on the whole pack: no row filter at level 4 draws it in half the time of cairo's
// writer, in smaller files; the adaptive filters cost more time than they save.
constexpr int kPngFilter = PNG_FILTER_NONE;
constexpr int kPngLevel = 4;

const std::vector<std::pair<std::regex, Fn>>& Rules() {
  static const auto compiled = [] {
    std::vector<std::pair<std::regex, Fn>> v;
#define BISCUIT_ART(name) \
  for (const ArtRule& r : name()) v.emplace_back(std::regex(r.pattern), r.fn);
#include "art_list.h"
#undef BISCUIT_ART
    return v;
  }();
  return compiled;
}

// Writes the surface as an 8-bit RGBA PNG with straight alpha. Encoding is most of the pack's
// drawing time, and cairo's own writer tries every row filter at zlib's default level.
bool WritePng(cairo_surface_t* surf, const char* path) {
  const int w = cairo_image_surface_get_width(surf), h = cairo_image_surface_get_height(surf);
  const int stride = cairo_image_surface_get_stride(surf);
  const unsigned char* data = cairo_image_surface_get_data(surf);
  if (!data || w <= 0 || h <= 0) return false;
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<unsigned char> row(size_t(w) * 4);
  bool ok = png && info;
  if (ok && setjmp(png_jmpbuf(png))) ok = false;
  if (ok) {
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kPngFilter);
    png_set_compression_level(png, kPngLevel);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
      const auto* src = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
      for (int x = 0; x < w; ++x) {
        // Premultiplied native-endian ARGB to straight RGBA, rounded as cairo's writer does.
        const uint32_t px = src[x];
        const uint32_t a = px >> 24;
        unsigned char* d = &row[size_t(x) * 4];
        if (a == 0) {
          d[0] = d[1] = d[2] = d[3] = 0;
          continue;
        }
        d[0] = static_cast<unsigned char>((((px >> 16) & 0xff) * 255 + a / 2) / a);
        d[1] = static_cast<unsigned char>((((px >> 8) & 0xff) * 255 + a / 2) / a);
        d[2] = static_cast<unsigned char>(((px & 0xff) * 255 + a / 2) / a);
        d[3] = static_cast<unsigned char>(a);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return std::fclose(f) == 0 && ok;
}

}  // namespace

void DrawPicture(const Entry& e, const Sources& src, const std::filesystem::path& out, int scale) {
  cairo_surface_t* surf =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.width * scale, e.height * scale);
  cairo_t* cr = cairo_create(surf);
  // The drawers work in the picture's own pixels; a bigger picture is the same drawing scaled,
  // so its outlines and text are drawn sharp at the bigger size.
  cairo_scale(cr, scale, scale);
  {
    Painter p(cr, e.width, e.height, ThreadFonts(src));
    std::string stem = e.file.substr(0, e.file.rfind('.'));
    Ctx c{p, e, stem, Numbers(stem)};
    Fn fn = ChromeButton;
    for (const auto& [re, f] : Rules())
      if (std::regex_match(stem, re)) {
        fn = f;
        break;
      }
    fn(c);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surf);
  const bool written = WritePng(surf, out.c_str());
  cairo_surface_destroy(surf);
  if (!written) throw std::runtime_error("cannot write " + out.string());
}

}  // namespace biscuit::assets

// Every picture of the pack: the rule tables of the art files (art_list.h), tried in order, pick
// the drawer of each picture by its name.
#include <regex>
#include <stdexcept>

#include "art.h"

namespace biscuit::assets {

#define BISCUIT_ART(name) ArtTable name();
#include "art_list.h"
#undef BISCUIT_ART

namespace {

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

}  // namespace

void DrawPicture(const Entry& e, const Sources& src, const std::filesystem::path& out) {
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.width, e.height);
  cairo_t* cr = cairo_create(surf);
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
  cairo_status_t st = cairo_surface_write_to_png(surf, out.c_str());
  cairo_surface_destroy(surf);
  if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + out.string());
}

}  // namespace biscuit::assets

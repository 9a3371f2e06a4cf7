// Contact sheets: every picture of one scene prefix on one page, each with its name.
#include <algorithm>
#include <cmath>
#include <map>

#include "paint.h"

namespace biscuit::assets {

namespace {
// Groups the manifest's pictures by file name prefix and draws one PNG sheet per group, eight
// cells to a row. ContactSheets sorts entries into a map through ScenePrefix, then loads each
// picture from the pack folder, fits it into its cell and writes its name below. A picture that
// fails to load leaves a red marker instead of stopping the sheet. The map holds pointers into the
// manifest and fixes the order of the returned paths.
std::string ScenePrefix(const std::string& file) {
  size_t u = file.find('_');
  std::string p = u == std::string::npos ? file.substr(0, file.rfind('.')) : file.substr(0, u);
  // Single pictures without a scene prefix share one sheet.
  static const char* kScenes[] = {"BV",      "CV",      "DH",           "EV",    "SV",
                                  "MS",      "LS",      "Surgery",      "Craft", "Paint",
                                  "Playing", "Dressup", "SplashScreen", "PWD",   "ExiteLayer",
                                  "Setting", "Particle"};
  for (const char* s : kScenes)
    if (p == s) return p;
  // Catches names whose prefix only begins with this word, such as Dressup2_hat.png, which the
  // exact comparison above misses.
  if (file.rfind("Dressup", 0) == 0) return "Dressup";
  return "Common";
}
}  // namespace

std::vector<std::filesystem::path> ContactSheets(const std::vector<Entry>& manifest,
                                                 const std::filesystem::path& dir,
                                                 const std::filesystem::path& out,
                                                 const Sources& src) {
  std::map<std::string, std::vector<const Entry*>> groups;
  for (const auto& e : manifest)
    if (e.kind == "picture") groups[ScenePrefix(e.file)].push_back(&e);
  std::filesystem::create_directories(out);
  std::vector<std::filesystem::path> written;
  constexpr int kCell = 200, kLabel = 22, kCols = 8;
  for (const auto& [scene, items] : groups) {
    // Rounds up, so 9 items take 2 rows and the sheet is 2 * 222 + 50 = 494 pixels high. The 50 is
    // the title strip.
    int rows = static_cast<int>((items.size() + kCols - 1) / kCols);
    int W = kCols * kCell, H = rows * (kCell + kLabel) + 50;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(sheet);
    {
      // The enclosing braces end the painter's life before the cairo context it draws on is
      // destroyed.
      Painter p(cr, W, H, ThreadFonts(src));
      // Checkerboard so transparency and white art both show.
      for (int y = 0; y < H; y += 16)
        for (int x = 0; x < W; x += 16) {
          double v = ((x + y) / 16) % 2 ? 0.86 : 0.78;
          cairo_set_source_rgb(cr, v, v, v);
          cairo_rectangle(cr, x, y, 16, 16);
          cairo_fill(cr);
        }
      p.Label(scene, W / 2.0, 25, 28, pal::kWhite);
      for (size_t i = 0; i < items.size(); ++i) {
        const Entry& e = *items[i];
        // Item 9 lands in column 1 of row 1, at x 200 and y 272.
        double cx = (i % kCols) * kCell, cy = 50 + (i / kCols) * (kCell + kLabel);
        cairo_surface_t* img = cairo_image_surface_create_from_png(PackPath(dir, e).c_str());
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
          double iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
          // Capped at 1, so small pictures are never enlarged. A 380 by 190 picture gets 0.5 and
          // is drawn 190 by 95, offset by 5 and 52.5 to centre it.
          double s = std::min(1.0, (kCell - 10) / std::max(iw, ih));
          cairo_save(cr);
          cairo_translate(cr, cx + (kCell - iw * s) / 2, cy + (kCell - ih * s) / 2);
          cairo_scale(cr, s, s);
          cairo_set_source_surface(cr, img, 0, 0);
          cairo_paint(cr);
          cairo_restore(cr);
        } else {
          p.Label("missing", cx + kCell / 2.0, cy + kCell / 2.0, 20, pal::kRed);
        }
        // Needed on the failure path too, since cairo returns a surface object even when loading
        // fails.
        cairo_surface_destroy(img);
        std::string name = e.file.substr(0, e.file.rfind('.'));
        // A shortened name is 25 characters plus the tilde, so no label exceeds 26.
        if (name.size() > 26) name = name.substr(0, 25) + "~";
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_rectangle(cr, cx + 2, cy + kCell, kCell - 4, kLabel - 2);
        cairo_fill(cr);
        p.Label(name, cx + kCell / 2.0, cy + kCell + kLabel / 2.0 - 1, 12, pal::kInk, false);
      }
    }
    cairo_destroy(cr);
    auto file = out / ("contact_" + scene + ".png");
    cairo_surface_write_to_png(sheet, file.c_str());
    cairo_surface_destroy(sheet);
    written.push_back(file);
  }
  return written;
}

}  // namespace biscuit::assets

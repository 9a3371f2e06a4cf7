// The pictures that were broken or misleading stay mended: each test reads the generated pack
// the way the scene shows it.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "activities/dressup/dressup_tables.h"
#include "puppy.h"

namespace fs = std::filesystem;

namespace {

const fs::path kImages = fs::path(BISCUIT_PACK_DIR) / "images";
const fs::path kImages2x = fs::path(BISCUIT_PACK_DIR) / "images-2x";

// A picture of the pack, its pixels readable as straight (not premultiplied) RGBA.
class Picture {
 public:
  explicit Picture(const std::string& file, const fs::path& folder = kImages)
      : s_(cairo_image_surface_create_from_png((folder / file).c_str())) {
    cairo_surface_flush(s_);
  }
  // The picture stretched smoothly to `scale` times its size.
  Picture(const Picture& small, int scale)
      : s_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, small.w() * scale, small.h() * scale)) {
    cairo_t* cr = cairo_create(s_);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, small.s_, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s_);
  }
  ~Picture() { cairo_surface_destroy(s_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool ok() const { return cairo_surface_status(s_) == CAIRO_STATUS_SUCCESS; }
  int w() const { return cairo_image_surface_get_width(s_); }
  int h() const { return cairo_image_surface_get_height(s_); }
  uint32_t px(int x, int y) const {
    if (x < 0 || y < 0 || x >= w() || y >= h()) return 0;
    uint32_t v;
    std::memcpy(
        &v, cairo_image_surface_get_data(s_) + y * cairo_image_surface_get_stride(s_) + x * 4, 4);
    return v;
  }
  int alpha(int x, int y) const { return int(px(x, y) >> 24); }
  // Relative luminance of the pixel's colour (0 black .. 1 white).
  double luminance(int x, int y) const {
    const uint32_t v = px(x, y);
    const double a = std::max(1u, v >> 24) / 255.0;
    auto lin = [&](int shift) {
      double c = ((v >> shift) & 0xff) / 255.0 / a;
      return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(16) + 0.7152 * lin(8) + 0.0722 * lin(0);
  }

 private:
  cairo_surface_t* s_;
};

// The parental gate writes white digits into its answer boxes and on its keys: under them the
// picture must be dark enough for white to read (contrast 3:1 or more).
TEST(Art, GateDigitsShowOnTheirBoxesAndKeys) {
  for (const char* file : {"PWD_Box.png", "PWD_Btn.png"}) {
    Picture p(file);
    ASSERT_TRUE(p.ok()) << file;
    double worst = 1e9;
    for (int y = p.h() * 3 / 10; y < p.h() * 7 / 10; ++y)
      for (int x = p.w() * 3 / 10; x < p.w() * 7 / 10; ++x)
        worst = std::min(worst, 1.05 / (p.luminance(x, y) + 0.05));
    EXPECT_GE(worst, 3.0) << file << ": white digits would not read";
  }
}

// The tub's back, water and front share one centre on the stage; the water waves a few points
// each way. Wherever the water shows, the tub must be there: inside the back's outline, and
// below the front's rim only where the front covers it.
TEST(Art, TubWaterStaysInsideTheTub) {
  Picture water("BV_TubWater.png"), back("BV_TubBack.png"), front("BV_TubFront.png");
  ASSERT_TRUE(water.ok() && back.ok() && front.ok());
  const int bx = (back.w() - water.w()) / 2, by = (back.h() - water.h()) / 2;
  const int fx = (front.w() - water.w()) / 2, fy = (front.h() - water.h()) / 2;
  constexpr int kWave = 5;
  int shown = 0, outside = 0;
  for (int y = 0; y < water.h(); ++y)
    for (int x = 0; x < water.w(); ++x) {
      if (water.alpha(x, y) == 0) continue;
      ++shown;
      for (int dx : {-kWave, kWave})
        for (int dy : {-kWave, kWave}) {
          const bool inBack = back.alpha(x + bx + dx, y + by + dy) > 200;
          const bool coveredOrAbove =
              front.alpha(x + fx + dx, y + fy + dy) > 200 || y + fy + dy < 12;
          if (!inBack || !coveredOrAbove) ++outside;
        }
    }
  EXPECT_GT(shown, 1000) << "the tub holds no water";
  EXPECT_EQ(outside, 0) << "water shows outside the tub";
}

// The six wet-fur splashes share one centre on the tub puppy's muzzle: the middle of each must
// stay clear, or together they cover the face.
TEST(Art, WetFurSplashesLeaveTheFaceClear) {
  for (int i = 1; i <= 6; ++i) {
    const std::string file = "BV_ShowerSplash" + std::to_string(i) + ".png";
    Picture p(file);
    ASSERT_TRUE(p.ok()) << file;
    const double r = std::min(p.w(), p.h()) * 0.28;
    int covered = 0;
    for (int y = 0; y < p.h(); ++y)
      for (int x = 0; x < p.w(); ++x)
        if (std::hypot(x - p.w() / 2.0, y - p.h() / 2.0) < r && p.alpha(x, y) > 10) ++covered;
    EXPECT_EQ(covered, 0) << file;
  }
}

// The worn top lies over the puppy's whites and pupils and under its face: any of it inside the
// face's eye holes shows as a coloured crescent over an eye.
TEST(Art, WornTopLeavesTheEyesClear) {
  const eng::Vec2 at = dressup::kParts[dressup::kWorn2].position;
  for (int j = 1; j <= 10; ++j) {
    const std::string file = "Dressup_UseItem2_" + std::to_string(j) + ".png";
    Picture p(file);
    ASSERT_TRUE(p.ok()) << file;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, p.w(), p.h());
    cairo_t* cr = cairo_create(mask);
    cairo_translate(cr, p.w() / 2.0 - at.x, p.h() / 2.0 - (biscuit::assets::kStageHeight - at.y));
    biscuit::assets::StandingEyeHoles(cr, 0);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(mask);
    const unsigned char* m = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    int over = 0, eye = 0;
    for (int y = 0; y < p.h(); ++y)
      for (int x = 0; x < p.w(); ++x)
        if (m[y * stride + x] > 128) {
          ++eye;
          over += p.alpha(x, y) > 10;
        }
    cairo_surface_destroy(mask);
    EXPECT_GT(eye, 0) << "the eyes lie outside " << file << "; the check sees nothing";
    EXPECT_EQ(over, 0) << file << " shows through the eye holes";
  }
}

// What a child aims at fills its picture: the bath's tool icons, held tools and toys.
TEST(Art, ThingsAChildHandlesFillTheirPictures) {
  std::vector<std::string> files;
  for (int i = 1; i <= 7; ++i) files.push_back("BV_ToolImg" + std::to_string(i) + ".png");
  for (const char* f : {"BV_UseTool1.png", "BV_UseTool2.png", "BV_UseTool3.png", "BV_UseTool5.png",
                        "BV_UseTool5_1.png", "BV_UseTool6.png", "BV_UseTool7.png", "BV_Toy1.png",
                        "BV_Toy2.png", "BV_Toy3.png"})
    files.push_back(f);
  for (const auto& file : files) {
    Picture p(file);
    ASSERT_TRUE(p.ok()) << file;
    int x0 = p.w(), y0 = p.h(), x1 = -1, y1 = -1;
    for (int y = 0; y < p.h(); ++y)
      for (int x = 0; x < p.w(); ++x)
        if (p.alpha(x, y) > 64) {
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    const double fw = (x1 - x0 + 1.0) / p.w(), fh = (y1 - y0 + 1.0) / p.h();
    EXPECT_GE(std::max(fw, fh), 0.85) << file << " fills " << fw << " x " << fh;
    EXPECT_GE(std::min(fw, fh), 0.5) << file << " fills " << fw << " x " << fh;
  }
}

// The 2x pictures of big windows are the same drawings drawn at twice the size, not the 1x
// pictures stretched: an outline's soft edge stays as many pixels wide (so half as wide on the
// screen; a stretched picture's is twice as wide), and brought back down to 1x they look as
// the 1x pictures do.
TEST(Art, TwoTimesPicturesAreSharperDrawingsOfTheSamePictures) {
  // Drawn shapes, the puppy, text, and an emoji.
  for (const char* file : {"home.png", "BV_Charecter.png", "BV_ToolImg1.png", "arrow.png",
                           "PWD_Btn.png", "Playing_BoardBrush.png"}) {
    SCOPED_TRACE(file);
    Picture one(file), two(file, kImages2x);
    ASSERT_TRUE(one.ok() && two.ok());
    ASSERT_EQ(two.w(), 2 * one.w());
    ASSERT_EQ(two.h(), 2 * one.h());
    // The mean width in pixels of the left edge, from clear to solid, over the rows that have
    // a solid pixel.
    auto edge = [](const Picture& p) {
      double sum = 0;
      int rows = 0;
      for (int y = 0; y < p.h(); ++y) {
        int first = -1;
        for (int x = 0; x < p.w(); ++x) {
          if (first < 0 && p.alpha(x, y) > 8) first = x;
          if (p.alpha(x, y) >= 247) {
            sum += x - first;
            ++rows;
            break;
          }
        }
      }
      return rows ? sum / rows : 0.0;
    };
    const double edgeRatio = edge(two) / std::max(0.5, edge(one));
    EXPECT_LT(edgeRatio, 1.5) << edge(one) << " px at 1x, " << edge(two) << " px at 2x";
    // The measure tells them apart: the 1x picture stretched has edges over twice as wide.
    EXPECT_GT(edge(Picture(one, 2)) / std::max(0.5, edge(one)), 2.5);
    // Each 2x2 block averaged (premultiplied) against the 1x pixel.
    double diff = 0;
    for (int y = 0; y < one.h(); ++y)
      for (int x = 0; x < one.w(); ++x)
        for (int shift = 0; shift < 32; shift += 8) {
          double sum = 0;
          for (int k = 0; k < 4; ++k) sum += (two.px(2 * x + k % 2, 2 * y + k / 2) >> shift) & 0xff;
          diff += std::abs(sum / 4 - double((one.px(x, y) >> shift) & 0xff));
        }
    const double meanDiff = diff / (4.0 * one.w() * one.h());
    EXPECT_LT(meanDiff, 4.0);
  }
}

}  // namespace

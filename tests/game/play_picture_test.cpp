// What the play activity's painting looks like: paint clipped to the picture's shape under its
// outline with both brushes, on screen and in the saved file, compared with committed pictures
// in tests/golden/play/ (halved). `BISCUIT_UPDATE_GOLDEN=1` rewrites them; a failing comparison
// writes NAME.new.png and NAME.diff.png next to the test binary.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "activities/play/play_view.h"
#include "app/globals.h"
#include "engine/render/render_texture.h"
#include "game_test_support.h"
#include "golden_compare.h"

using namespace eng;
using namespace play;
namespace fs = std::filesystem;

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct Rgba {
  int r, g, b, a;
};

// The pixel at canvas point p (origin bottom-left) of a surface.
Rgba pixelAt(SDL_Surface* s, Vec2 p) {
  int x = int(p.x), y = s->h - 1 - int(p.y);
  const auto* px =
      static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
  return {px[0], px[1], px[2], px[3]};
}

bool near(Rgba got, Color3B want, int tolerance = 40) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance;
}

// Compares the picture (halved) with tests/golden/play/NAME.png, or rewrites it on request.
void expectGolden(SDL_Surface* full, const std::string& name) {
  SurfacePtr got(golden::halve(full));
  ASSERT_TRUE(got);
  const fs::path want = fs::path(GOLDEN_PLAY_DIR) / (name + ".png");
  const char* update = std::getenv("BISCUIT_UPDATE_GOLDEN");
  if (update && *update && std::string(update) != "0") {
    fs::create_directories(want.parent_path());
    ASSERT_EQ(IMG_SavePNG(got.get(), want.string().c_str()), 0);
    return;
  }
  SurfacePtr committed(golden::loadRgba(want.string()));
  ASSERT_TRUE(committed) << want << " is missing (BISCUIT_UPDATE_GOLDEN=1 writes it)";
  SDL_Surface* diffRaw = nullptr;
  golden::Comparison c = golden::compare(got.get(), committed.get(), {}, &diffRaw);
  SurfacePtr diff(diffRaw);
  if (!c.passes({})) {
    IMG_SavePNG(got.get(), (name + ".new.png").c_str());
    if (diff) IMG_SavePNG(diff.get(), (name + ".diff.png").c_str());
    ADD_FAILURE() << name << ": " << c.differing << " of " << c.pixels << " pixels differ; see "
                  << fs::absolute(name + ".new.png");
  }
}

class PlayPictureTest : public game::test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    scratch = std::make_unique<game::test::ScratchWritableDir>("biscuit_play_pictures_");
    dir = scratch->path();
    whichLevel = 6;
  }
  void TearDown() override {
    GameTest::TearDown();
    scratch.reset();
  }
  void at(Node* n, Vec2 p) { tap(n, p); }

  // Picture 1 with a brush-1 stroke and a brush-2 stroke that both run past its shape, and a
  // sticker on it.
  void paint() {
    run(PlayingView::createScene());
    view = dynamic_cast<PlayingView*>(Director::get().runningScene()->children().front().get());
    ASSERT_NE(view, nullptr);
    at(view, kBoardAt);
    seconds(2.5);
    at(view->pictureChooser, kChoiceAt[1]);
    seconds(0.7);
    at(view->toolPanel, kIconAt[kBrush1]);
    seconds(2.1);
    tapCentre(view->brush1Buttons[3]);  // crimson
    at(view->sizePanel, kSizeDotsBrush1At[3]);
    drag(view, {300, 260}, {840, 260}, 40);
    at(view->toolPanel, kIconAt[kBrush2]);
    seconds(2.1);
    tapCentre(view->brush2Buttons[5]);  // salmon
    drag(view, {300, 330}, {840, 330}, 40);
    at(view->toolPanel, kIconAt[kStickers]);
    seconds(2.1);
    tapCentre(view->stickerThumbs[1]);
    drag(view, kStickerStart, {760, 470}, 4);
    seconds(0.1);
  }

  // A point on the row y, inside the popup, where the picture has pixels (or none) and its
  // outline none.
  std::optional<Vec2> pointOnRow(float y, bool onShape) const {
    Texture* shape = view->picture->texture();
    Texture* outline = view->pictureOutline->texture();
    Rect box = view->picture->boundingBox();
    for (float x = box.minX() + 4; x < box.maxX() - 4; x += 1) {
      int px = int(x - box.minX()), py = int(box.maxY() - y);
      bool inShape = shape->alphaAt(px, py) > 0 && shape->alphaAt(px + 3, py) > 0 &&
                     shape->alphaAt(px - 3, py) > 0;
      bool clear = shape->alphaAt(px, py) == 0 && shape->alphaAt(px + 3, py) == 0 &&
                   shape->alphaAt(px - 3, py) == 0;
      bool outlineFree = outline->alphaAt(px, py) == 0 && outline->alphaAt(px + 3, py) == 0 &&
                         outline->alphaAt(px - 3, py) == 0;
      if (onShape ? inShape && outlineFree : clear) return Vec2{x, y};
    }
    return std::nullopt;
  }

  std::unique_ptr<game::test::ScratchWritableDir> scratch;
  fs::path dir;
  PlayingView* view = nullptr;
};

TEST_F(PlayPictureTest, PaintShowsOnlyInsideThePictureUnderItsOutline) {
  paint();
  auto* shot = RenderTexture::create(kCanvasWidth, kCanvasHeight);
  shot->renderNow(Director::get().runningScene(), true);
  SDL_Surface* s = shot->texture()->surface();

  for (float y : {260.0f, 330.0f}) {
    const Color3B colour = y < 300 ? kPaintColours[3] : kPaintColours[5];
    auto inside = pointOnRow(y, true);
    ASSERT_TRUE(inside) << "no shape pixel on row " << y;
    EXPECT_TRUE(near(pixelAt(s, *inside), colour)) << "paint missing at " << inside->x;
    // Inside the picture's box but off its shape the stroke leaves no colour.
    if (auto outside = pointOnRow(y, false)) {
      EXPECT_FALSE(near(pixelAt(s, *outside), colour)) << "paint outside at " << outside->x;
    }
  }
  expectGolden(s, "painting-on-screen");
}

TEST_F(PlayPictureTest, TheSavedPaintingHoldsPictureOutlineAndStickersOnly) {
  paint();
  ASSERT_TRUE(view->SavePhoto());
  SurfacePtr saved(golden::loadRgba((dir / kPaintingFile).string()));
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->w, kCanvasWidth);
  ASSERT_EQ(saved->h, kCanvasHeight);
  // No background, panels or camera: the corners and the panel places are clear.
  for (Vec2 p : {Vec2{5, 5}, Vec2{1130, 635}, Vec2{906, 281}, Vec2{60, 54}, Vec2{320, 560}})
    EXPECT_EQ(pixelAt(saved.get(), p).a, 0) << p.x << "," << p.y;
  // The sticker is in, its close button is not.
  EXPECT_GT(pixelAt(saved.get(), {760, 470}).a, 0);
  EXPECT_EQ(pixelAt(saved.get(), {840, 540}).a, 0);
  expectGolden(saved.get(), "saved-painting");
}

}  // namespace

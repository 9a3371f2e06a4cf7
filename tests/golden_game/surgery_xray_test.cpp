// The surgery's X-ray view: the skeleton shows only through the scanner's shape, wherever the
// scanner is, and nothing of it while the scanner is hidden. Drawn on the headless software
// renderer through the game's own fitted layer, at the design size and on a wide screen.
//
// Golden pictures: tests/golden/game/surgery-xray-*.png (the puppy's area, halved);
//   BISCUIT_UPDATE_GOLDEN=1 ctest --preset dev -R golden_game regenerates them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "activities/surgery/surgery_view.h"
#include "app/globals.h"
#include "engine/core/director.h"
#include "engine/core/sprite.h"
#include "engine/platform/audio.h"
#include "engine/platform/files.h"
#include "engine/platform/random.h"
#include "engine/platform/url.h"
#include "engine/render/label.h"
#include "engine/render/renderer.h"
#include "game/levels.h"
#include "golden_compare.h"

namespace {

using golden::SurfacePtr;

// A pixel rectangle, rows from the top.
struct PixelBox {
  int x0, y0, x1, y1;
  bool contains(int x, int y, int margin) const {
    return x >= x0 - margin && x < x1 + margin && y >= y0 - margin && y < y1 + margin;
  }
};

class SurgeryXray : public ::testing::Test {
 protected:
  void start(int w, int h) {
    eng::Director::reset();
    resetGlobals();
    auto& d = eng::Director::get();
    d.setFrameSize({float(w), float(h)});
    computeFitFactors(float(w), float(h));
    d.setAudio(std::make_unique<eng::SilentAudio>());
    d.setUrlOpener(std::make_unique<eng::RecordingUrlOpener>());
    d.files().setAssetRoot(BISCUIT_PACK_DIR);
    d.files().clearSearchPaths();
    d.files().addSearchPath("fonts");
    d.files().addSearchPath("images");
    d.random().seed(1);
    game::installRoutes();
    renderer = eng::Renderer::createHeadless(w, h);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    whichLevel = 7;
    eng::Scene* scene = game::levels()[7].create();
    view = dynamic_cast<SurgeryView*>(scene->children()[0].get());
    ASSERT_NE(view, nullptr);
    d.runWithScene(scene);
    // The puppy has risen into place and breathes; 2.5 s is mid-breath.
    for (int i = 0; i < 150; ++i) d.step(1.0 / 60.0);
  }
  void TearDown() override {
    eng::Director::reset();
    eng::Label::closeFonts();
    renderer.reset();
    resetGlobals();
  }

  eng::Sprite* scanner() const { return view->tray.held(surgery::kScanner); }
  SurfacePtr draw() {
    renderer->renderFrame();
    return SurfacePtr(renderer->readPixels());
  }
  // The scanner's box on the output, in pixels.
  PixelBox scannerPixels() const {
    eng::Size s = scanner()->contentSize();
    eng::Vec2 a = scanner()->toWorld({0, 0}), b = scanner()->toWorld({s.width, s.height});
    float kx = float(renderer->pixelWidth()) / 1136.0f;
    float ky = float(renderer->pixelHeight()) / 640.0f;
    return {
        int(std::floor(std::min(a.x, b.x) * kx)), int(std::floor((640 - std::max(a.y, b.y)) * ky)),
        int(std::ceil(std::max(a.x, b.x) * kx)), int(std::ceil((640 - std::min(a.y, b.y)) * ky))};
  }
  // Draws the stage with and without the X-ray picture and returns where they differ: the
  // pixels the X-ray shows on. Counts the differing pixels outside `inside` into `stray`.
  long xrayPixels(const PixelBox* inside, long& stray) {
    view->xrayImage->setVisible(true);
    SurfacePtr with = draw();
    view->xrayImage->setVisible(false);
    SurfacePtr without = draw();
    view->xrayImage->setVisible(true);
    long shown = 0;
    stray = 0;
    for (int y = 0; y < with->h; ++y)
      for (int x = 0; x < with->w; ++x) {
        auto* p =
            static_cast<uint8_t*>(with->pixels) + size_t(y) * size_t(with->pitch) + size_t(x) * 4;
        auto* q = static_cast<uint8_t*>(without->pixels) + size_t(y) * size_t(without->pitch) +
                  size_t(x) * 4;
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 6) continue;
        ++shown;
        if (!inside || !inside->contains(x, y, 1)) ++stray;
      }
    return shown;
  }

  std::unique_ptr<eng::Renderer> renderer;
  SurgeryView* view = nullptr;
};

// The X-ray shows only inside the scanner's box, wherever it is, through the character layer's
// offset and breathing scale and the fitted layer of a wide screen; nothing while it is hidden.
TEST_F(SurgeryXray, SkeletonShowsOnlyThroughTheScanner) {
  for (eng::Size window : {eng::Size{1136, 640}, eng::Size{2340, 1080}}) {
    SCOPED_TRACE(window.width);
    start(int(window.width), int(window.height));
    if (HasFatalFailure()) return;
    ASSERT_NE(view->characterLayer->scale(), 1.0f) << "mid-breath";
    long stray = 0;
    EXPECT_EQ(xrayPixels(nullptr, stray), 0) << "hidden scanner: no X-ray at all";
    for (eng::Vec2 at : {surgery::kScannerAtChest, eng::Vec2{540, 330}, eng::Vec2{700, 200}}) {
      SCOPED_TRACE(at.x);
      scanner()->setVisible(true);
      scanner()->setPosition(at);
      PixelBox box = scannerPixels();
      long shown = xrayPixels(&box, stray);
      EXPECT_GT(shown, (box.x1 - box.x0) * (box.y1 - box.y0) / 8) << "the bones show through";
      EXPECT_EQ(stray, 0) << "nothing of the X-ray outside the scanner";
    }
    scanner()->setVisible(false);
    EXPECT_EQ(xrayPixels(nullptr, stray), 0);
    TearDown();
  }
}

// What a child sees of the X-ray: the scanner on the chest, over the head, and put away.
TEST_F(SurgeryXray, GoldenPicturesOfTheXrayWindow) {
  start(1136, 640);
  if (HasFatalFailure()) return;
  struct Shot {
    const char* name;
    bool shown;
    eng::Vec2 at;
  };
  const Shot shots[] = {{"surgery-xray-chest", true, surgery::kScannerAtChest},
                        {"surgery-xray-head", true, {540, 330}},
                        {"surgery-xray-hidden", false, {}}};
  const golden::Tolerance tolerance;
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.name);
    scanner()->setVisible(s.shown);
    scanner()->setPosition(s.at);
    SurfacePtr full = draw();
    // The puppy's area of the stage, halved.
    SDL_Rect area{340, 100, 460, 540};
    SurfacePtr crop(SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_SetSurfaceBlendMode(full.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(full.get(), &area, crop.get(), nullptr);
    SurfacePtr got(golden::halve(crop.get()));
    std::string failure =
        golden::matchGolden(got.get(), GOLDEN_GAME_DIR, GOLDEN_GAME_OUT_DIR, s.name, tolerance);
    if (!failure.empty()) ADD_FAILURE() << failure;
  }
}

}  // namespace

// Drawing: golden pictures of small scenes per feature, blend equations, batching, GPU copies,
// progress bars, waves, clipping, render textures and transitions.
//
// Golden pictures live in tests/golden/render/; regenerate them on purpose with
//   BISCUIT_UPDATE_GOLDEN=1 ctest --preset dev -R Render
// A failing comparison writes the new picture and a difference picture under
// render_failures/ in the test's working directory (inside the build tree).
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/actions/actions.h"
#include "engine/core/paint.h"
#include "engine/core/sprite.h"
#include "engine/platform/files.h"
#include "engine/render/clipping_node.h"
#include "engine/render/label.h"
#include "engine/render/node_grid.h"
#include "engine/render/particles.h"
#include "engine/render/progress_timer.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/ui/scroll_view.h"
#include "test_support.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::EngineTest;

// Golden scenes are drawn at a quarter of the design canvas.
constexpr int kW = 284, kH = 160;

struct Rgba {
  int r, g, b, a;
};

Rgba pixel(SDL_Surface* s, int x, int y) {
  auto* p = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void expectPixel(SDL_Surface* s, int x, int y, Rgba want, int tol = 0) {
  Rgba got = pixel(s, x, y);
  EXPECT_NEAR(got.r, want.r, tol) << "at " << x << "," << y;
  EXPECT_NEAR(got.g, want.g, tol) << "at " << x << "," << y;
  EXPECT_NEAR(got.b, want.b, tol) << "at " << x << "," << y;
  EXPECT_NEAR(got.a, want.a, tol) << "at " << x << "," << y;
}

// A picture of four opaque quadrants: red top-left, green top-right, blue bottom-left, yellow
// bottom-right, so flips and rotations show.
Texture* quadrants(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
      bool right = x >= w / 2, bottom = y >= h / 2;
      uint8_t r = (!bottom && !right) || (bottom && right) ? 255 : 0;
      uint8_t g = (!bottom && right) || (bottom && right) ? 255 : 0;
      uint8_t b = bottom && !right ? 255 : 0;
      p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
    }
  return make<Texture>(s, "quadrants");
}

// One colour with one alpha everywhere.
Texture* solid(int w, int h, Rgba c) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr,
               SDL_MapRGBA(s->format, uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a)));
  return make<Texture>(s, "solid");
}

// A white disc, opaque inside radius r-2, fading to transparent at r.
Texture* disc(int r) {
  int d = 2 * r;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, d, d, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < d; ++y)
    for (int x = 0; x < d; ++x) {
      auto* p = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
      float dist = std::hypot(float(x) + 0.5f - float(r), float(y) + 0.5f - float(r));
      float a = std::clamp((float(r) - dist) / 2.0f, 0.0f, 1.0f);
      p[0] = p[1] = p[2] = 255;
      p[3] = uint8_t(std::lround(a * 255));
    }
  return make<Texture>(s, "disc");
}

Sprite* backdrop(Rgba c) {
  auto* s = Sprite::createWithTexture(solid(8, 8, c));
  s->setScale(kDesignWidth / 8, kDesignHeight / 8);
  s->setPosition(kDesignWidth / 2, kDesignHeight / 2);
  return s;
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The rows in which two pictures of the same size differ in any byte.
long differingRows(const SDL_Surface* a, const SDL_Surface* b) {
  long rows = 0;
  for (int y = 0; y < a->h; ++y)
    rows += std::memcmp(static_cast<const uint8_t*>(a->pixels) + size_t(y) * size_t(a->pitch),
                        static_cast<const uint8_t*>(b->pixels) + size_t(y) * size_t(b->pitch),
                        size_t(a->w) * 4) != 0;
  return rows;
}

// Compares with the committed picture: a pixel differs when a channel is off by more than tol;
// at most `allowed` of the pixels may differ.
void expectGolden(const std::string& name, SDL_Surface* got, int tol, double allowed) {
  ASSERT_NE(got, nullptr);
  fs::path golden = fs::path(TEST_DATA_DIR) / ".." / "golden" / "render" / (name + ".png");
  const char* update = std::getenv("BISCUIT_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    fs::create_directories(golden.parent_path());
    ASSERT_TRUE(savePngAtomic(got, golden.string())) << golden;
    return;
  }
  SDL_Surface* raw = IMG_Load(golden.string().c_str());
  ASSERT_NE(raw, nullptr) << "missing " << golden
                          << " (BISCUIT_UPDATE_GOLDEN=1 regenerates golden pictures)";
  SurfacePtr want(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
  SDL_FreeSurface(raw);
  ASSERT_EQ(want->w, got->w);
  ASSERT_EQ(want->h, got->h);
  SurfacePtr diff(SDL_CreateRGBSurfaceWithFormat(0, got->w, got->h, 32, SDL_PIXELFORMAT_RGBA32));
  long bad = 0;
  int worst = 0;
  for (int y = 0; y < got->h; ++y)
    for (int x = 0; x < got->w; ++x) {
      Rgba a = pixel(got, x, y), b = pixel(want.get(), x, y);
      int d = std::max(
          {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      worst = std::max(worst, d);
      if (d > tol) ++bad;
      auto* p =
          static_cast<uint8_t*>(diff->pixels) + size_t(y) * size_t(diff->pitch) + size_t(x) * 4;
      p[0] = uint8_t(std::min(255, std::abs(a.r - b.r) * 4));
      p[1] = uint8_t(std::min(255, std::abs(a.g - b.g) * 4));
      p[2] = uint8_t(std::min(255, std::abs(a.b - b.b) * 4));
      p[3] = 255;
    }
  long limit = long(allowed * double(got->w * got->h));
  if (bad > limit) {
    fs::create_directories("render_failures");
    savePngAtomic(got, "render_failures/" + name + ".png");
    savePngAtomic(diff.get(), "render_failures/" + name + ".diff.png");
    ADD_FAILURE() << name << ": " << bad << " pixels differ by more than " << tol << " (worst "
                  << worst << "); see render_failures/" << name << "{,.diff}.png";
  }
}

class RenderTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    renderer = Renderer::createHeadless(kW, kH);
    ASSERT_NE(renderer, nullptr);
  }
  void TearDown() override {
    renderer.reset();
    Label::closeFonts();
    EngineTest::TearDown();
  }
  // Draws the running scene and returns the picture.
  SurfacePtr shot() {
    renderer->renderFrame();
    return SurfacePtr(renderer->readPixels());
  }
  std::unique_ptr<Renderer> renderer;
};

// --- Sprites -------------------------------------------------------------------------------

// Saved pictures are ordinary RGBA PNGs that read back pixel for pixel, alpha included,
// whatever the channel order of the surface.
TEST(PngFile, EncodedPicturesReadBackExactly) {
  for (Uint32 format : {Uint32(SDL_PIXELFORMAT_RGBA32), Uint32(SDL_PIXELFORMAT_ARGB8888)}) {
    SurfacePtr pic(SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, format));
    ASSERT_NE(pic, nullptr);
    for (int y = 0; y < pic->h; ++y)
      for (int x = 0; x < pic->w; ++x) {
        const auto v = [&](int k) { return Uint8((x * 7 + y * 13 + k * 61) % 256); };
        auto* px = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(pic->pixels) + y * pic->pitch);
        px[x] = SDL_MapRGBA(pic->format, v(0), v(1), v(2), y % 3 == 0 ? 0 : v(3));
      }
    std::string png;
    ASSERT_TRUE(encodePng(pic.get(), &png));
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), int(png.size()));
    SurfacePtr raw(IMG_LoadPNG_RW(rw));
    SDL_RWclose(rw);
    ASSERT_NE(raw, nullptr);
    SurfacePtr back(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    SurfacePtr want(SDL_ConvertSurfaceFormat(pic.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_EQ(back->w, 37);
    ASSERT_EQ(back->h, 23);
    for (int y = 0; y < 23; ++y)
      ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(back->pixels) + y * back->pitch,
                            static_cast<uint8_t*>(want->pixels) + y * want->pitch, 37 * 4),
                0)
          << "row " << y;
  }
  std::string png;
  EXPECT_FALSE(encodePng(nullptr, &png));
}

TEST_F(RenderTest, SpriteTransformsOpacityColourAndFlip) {
  scene->addChild(backdrop({60, 60, 60, 255}));
  Texture* q = quadrants(64, 64);
  auto* plain = Sprite::createWithTexture(q);
  plain->setPosition(100, 500);
  auto* rotated = Sprite::createWithTexture(q);
  rotated->setPosition(300, 500);
  rotated->setRotation(30);
  auto* scaled = Sprite::createWithTexture(q);
  scaled->setPosition(520, 480);
  scaled->setScale(2.0f, 1.0f);
  auto* faded = Sprite::createWithTexture(q);
  faded->setPosition(760, 500);
  faded->setOpacity(128);
  auto* tinted = Sprite::createWithTexture(q);
  tinted->setPosition(960, 500);
  tinted->setColor({255, 128, 0});
  auto* flipped = Sprite::createWithTexture(q);
  flipped->setPosition(200, 200);
  flipped->setFlippedX(true);
  // A child of a flipped sprite stays where it was put and is not mirrored.
  auto* child = Sprite::createWithTexture(quadrants(16, 16));
  child->setPosition(0, 0);
  flipped->addChild(child);
  auto* both = Sprite::createWithTexture(q);
  both->setPosition(500, 200);
  both->setFlippedY(true);
  auto* halo = Sprite::createWithTexture(disc(48));
  halo->setPosition(800, 200);
  halo->setOpacity(200);
  for (Node* n :
       std::initializer_list<Node*>{plain, rotated, scaled, faded, tinted, flipped, both, halo})
    scene->addChild(n);

  SurfacePtr s = shot();
  // Canvas (100, 500) is pixel (25, 35); the plain sprite spans pixels 17..32 x 27..42.
  expectPixel(s.get(), 20, 30, {255, 0, 0, 255});    // top-left quadrant red
  expectPixel(s.get(), 30, 40, {255, 255, 0, 255});  // bottom-right yellow
  // The flipped sprite (centre pixel 50, 110): its top-left is now green.
  expectPixel(s.get(), 44, 104, {0, 255, 0, 255});
  expectPixel(s.get(), 56, 104, {255, 0, 0, 255});
  // Its child sits at the sprite's lower-left corner, unmirrored: red top-left.
  expectPixel(s.get(), 41, 116, {255, 0, 0, 255});
  // Half opacity over grey: (255 * 128 + 60 * 127) / 255.
  expectPixel(s.get(), 184, 29, {158, 30, 30, 255}, 2);
  // Tint multiplies: yellow becomes (255, 128, 0).
  expectPixel(s.get(), 245, 40, {255, 128, 0, 255}, 1);
  expectGolden("sprites", s.get(), 2, 0.002);
}

// Shades are one-colour pictures drawn from a single texel, and pictures or sprites with
// nothing visible are skipped: the picture must be exactly what drawing every pixel gave.
TEST_F(RenderTest, ShadesStackedShadesAndTransparentSpritesLookTheSame) {
  scene->addChild(backdrop({60, 90, 120, 255}));
  Texture* q = quadrants(64, 64);
  for (int i = 0; i < 4; ++i) {
    auto* s = Sprite::createWithTexture(q);
    s->setPosition(150.0f + 260.0f * float(i), 320);
    s->setScale(3);
    s->setRotation(float(i) * 20);
    scene->addChild(s);
  }
  // The exit popup's three stacked 60 % shades, one of them turned and one tinted.
  Texture* shade = solid(16, 16, {0, 0, 0, 153});
  for (int i = 0; i < 3; ++i) {
    auto* s = Sprite::createWithTexture(shade);
    s->setScale(kDesignWidth / 16 * (1.0f - 0.2f * float(i)), kDesignHeight / 16);
    s->setPosition(kDesignWidth / 2, kDesignHeight / 2);
    if (i == 1) s->setRotation(7);
    if (i == 2) s->setColor({255, 128, 64});
    scene->addChild(s);
  }
  // A half-faded opaque plate, additive and straight-alpha shades.
  auto* plate = Sprite::createWithTexture(solid(8, 8, {250, 220, 40, 255}));
  plate->setPosition(200, 520);
  plate->setScale(20, 8);
  plate->setOpacity(100);
  auto* glow = Sprite::createWithTexture(solid(8, 8, {40, 200, 90, 120}));
  glow->setPosition(600, 150);
  glow->setScale(30, 10);
  glow->setBlendFunc(BlendFunc::additive());
  auto* straight = Sprite::createWithTexture(solid(8, 8, {200, 40, 200, 90}));
  straight->setPosition(900, 520);
  straight->setScale(25, 12);
  straight->setBlendFunc({BlendFunc::kSrcAlpha, BlendFunc::kOneMinusSrcAlpha});
  // Nothing to see: fully transparent pictures and sprites faded out.
  auto* clear = Sprite::createWithTexture(solid(8, 8, {255, 255, 255, 0}));
  clear->setPosition(568, 320);
  clear->setScale(100);
  auto* clearAdd = Sprite::createWithTexture(solid(8, 8, {255, 0, 0, 0}));
  clearAdd->setPosition(568, 320);
  clearAdd->setScale(100);
  clearAdd->setBlendFunc(BlendFunc::additive());
  auto* gone = Sprite::createWithTexture(q);
  gone->setPosition(400, 320);
  gone->setScale(5);
  gone->setOpacity(0);
  auto* goneHalo = Sprite::createWithTexture(disc(48));
  goneHalo->setPosition(700, 320);
  goneHalo->setRotation(33);
  goneHalo->setOpacity(0);
  goneHalo->setBlendFunc(BlendFunc::additive());
  for (Node* n :
       std::initializer_list<Node*>{plate, glow, straight, clear, clearAdd, gone, goneHalo})
    scene->addChild(n);
  SurfacePtr s = shot();
  expectGolden("shades", s.get(), 0, 0);
}

// The exit popup's stack: the same shade over the same pixels, drawn in one pass, gives exactly
// the pixels of drawing each one by itself (a flush between them), faded or not.
TEST_F(RenderTest, StackedShadesOfOneColourDrawnAtOnceMatchThemDrawnOneByOne) {
  Texture* ground = disc(200);
  Texture* shade = solid(16, 16, {10, 40, 90, 153});
  const Rect canvas(0, 0, kDesignWidth, kDesignHeight);
  auto draw = [&](bool oneByOne, int count, uint8_t opacity) {
    renderer->beginFrame(true, {30, 200, 120, 255});
    renderer->drawQuad(ground, Rect(100, 40, 600, 560), Color4B{});
    for (int i = 0; i < count; ++i) {
      renderer->drawQuad(shade, canvas, Color4B{255, 255, 255, opacity});
      if (oneByOne) renderer->flush();
    }
    renderer->endFrame(false);
    return SurfacePtr(renderer->readPixels());
  };
  for (auto [count, opacity] : {std::pair{3, 255}, {2, 200}, {4, 90}}) {
    SurfacePtr merged = draw(false, count, uint8_t(opacity));
    SurfacePtr single = draw(true, count, uint8_t(opacity));
    ASSERT_TRUE(merged && single);
    EXPECT_EQ(differingRows(merged.get(), single.get()), 0)
        << count << " shades at opacity " << opacity;
  }
}

// A picture drawn a second time unchanged draws only its rows' runs that are not clear and
// copies the opaque ones: the pixels stay those of its first draw, which blends every pixel,
// whatever the sprite's scale, flip, fade, tint, blend and place half off the canvas.
TEST_F(RenderTest, PicturesDrawnByTheirRunsGiveThePixelsOfBlendingEveryPixel) {
  // Rows of clear gaps from 1 to 7 pixels, opaque stretches of 3 to 40 and soft pixels.
  SDL_Surface* ps = SDL_CreateRGBSurfaceWithFormat(0, 97, 23, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < ps->h; ++y) {
    auto* row = static_cast<uint8_t*>(ps->pixels) + size_t(y) * size_t(ps->pitch);
    for (int x = 0; x < ps->w;) {
      const int gap = 1 + (x + y) % 7, solid = 3 + (x * 7 + y * 5) % 38, soft = 1 + (x + 2 * y) % 4;
      for (int i = 0; i < gap + solid + soft && x < ps->w; ++i, ++x) {
        uint8_t* p = row + size_t(x) * 4;
        p[0] = uint8_t(x * 5), p[1] = uint8_t(y * 11), p[2] = uint8_t(200 - x);
        p[3] = i < gap ? 0 : i < gap + solid ? 255 : uint8_t(30 + 50 * (i - gap - solid));
      }
    }
  }
  Texture* picture = make<Texture>(ps, "runs");
  scene->addChild(backdrop({70, 40, 110, 255}));
  struct Case {
    Vec2 at;
    Vec2 scale;
    bool flipX;
    uint8_t opacity;
    Rgba tint;
    BlendFunc blend;
  };
  // At 4 canvas points a picture pixel, the sprite lands one to one on the output's pixels.
  const Case cases[] = {
      {{250, 560}, {4, 4}, false, 255, {255, 255, 255, 255}, BlendFunc::normal()},
      {{700, 520}, {10, 8}, false, 255, {255, 255, 255, 255}, BlendFunc::normal()},
      {{950, 560}, {2.4f, 5.2f}, false, 255, {255, 255, 255, 255}, BlendFunc::normal()},
      {{300, 380}, {12, 12}, true, 255, {255, 255, 255, 255}, BlendFunc::normal()},
      {{800, 380}, {6.8f, 4}, false, 140, {255, 255, 255, 255}, BlendFunc::normal()},
      {{300, 200}, {8, 8}, false, 255, {255, 120, 40, 255}, BlendFunc::normal()},
      {{750, 200}, {8, 8}, false, 200, {255, 255, 255, 255}, BlendFunc::additive()},
      {{560, 300},
       {8.8f, 8.8f},
       false,
       255,
       {255, 255, 255, 255},
       {BlendFunc::kSrcAlpha, BlendFunc::kOneMinusSrcAlpha}},
      {{10, 80}, {16, 12}, false, 255, {255, 255, 255, 255}, BlendFunc::normal()},
      {{1120, 80}, {5.2f, 12}, false, 255, {255, 255, 255, 255}, BlendFunc::normal()},
  };
  for (const Case& c : cases) {
    auto* sp = Sprite::createWithTexture(picture);
    sp->setPosition(c.at);
    sp->setScale(c.scale.x, c.scale.y);
    sp->setFlippedX(c.flipX);
    sp->setOpacity(c.opacity);
    sp->setColor({uint8_t(c.tint.r), uint8_t(c.tint.g), uint8_t(c.tint.b)});
    sp->setBlendFunc(c.blend);
    scene->addChild(sp);
  }
  SurfacePtr everyPixel = shot();
  SurfacePtr byRuns = shot();
  ASSERT_TRUE(everyPixel && byRuns);
  EXPECT_EQ(differingRows(everyPixel.get(), byRuns.get()), 0) << "rows differ";
}

// The output's clear is left out only under an opaque picture copied over all of it: a smaller
// or faded background still shows the clear colour, not the last frame, around or through it.
TEST_F(RenderTest, ClearIsSkippedOnlyUnderAnOpaqueBackgroundOverTheWholeOutput) {
  Sprite* ground = backdrop({200, 30, 30, 255});
  scene->addChild(ground);
  SurfacePtr full = shot();
  expectPixel(full.get(), 5, 5, {200, 30, 30, 255}, 0);
  ground->setScale(kDesignWidth / 16, kDesignHeight / 8);  // the middle half only
  SurfacePtr half = shot();
  expectPixel(half.get(), 5, 5, {0, 0, 0, 255}, 0);
  expectPixel(half.get(), int(kW) / 2, 5, {200, 30, 30, 255}, 0);
  ground->setScale(kDesignWidth / 8, kDesignHeight / 8);
  shot();
  ground->setOpacity(128);
  SurfacePtr faded = shot();
  expectPixel(faded.get(), 5, 5, {100, 15, 15, 255}, 1);
}

TEST_F(RenderTest, CanvasStretchesOnEachAxis) {
  renderer = Renderer::createHeadless(200, 50);
  auto* sprite = Sprite::createWithTexture(solid(8, 8, {255, 255, 255, 255}));
  sprite->setAnchorPoint({0, 0});
  sprite->setScale(kDesignWidth / 2 / 8, kDesignHeight / 2 / 8);  // the lower-left quarter
  scene->addChild(sprite);
  SurfacePtr s = shot();
  expectPixel(s.get(), 0, 49, {255, 255, 255, 255});
  expectPixel(s.get(), 99, 25, {255, 255, 255, 255});
  expectPixel(s.get(), 100, 25, {0, 0, 0, 255});
  expectPixel(s.get(), 50, 24, {0, 0, 0, 255});
}

// The blend funcs the game uses, on a half-transparent picture over a known colour, checked
// against the GL equation with premultiplied pictures.
TEST_F(RenderTest, BlendFuncsFollowTheirEquations) {
  const Rgba bg{100, 150, 200, 255};
  const Rgba src{240, 120, 40, 128};
  const float a = src.a / 255.0f;
  auto eq = [&](BlendFunc b, int s, int d) {
    float S = s / 255.0f * a, D = d / 255.0f, out = 0;
    using B = BlendFunc;
    float sa = a;
    auto factor = [&](int f) {
      switch (f) {
        case B::kOne:
          return 1.0f;
        case B::kSrcAlpha:
          return sa;
        case B::kOneMinusSrcAlpha:
          return 1 - sa;
        case B::kDstColor:
          return D;
        default:
          return 0.0f;
      }
    };
    out = S * factor(b.src) + D * factor(b.dst);
    return int(std::lround(std::clamp(out, 0.0f, 1.0f) * 255));
  };
  struct Case {
    const char* name;
    BlendFunc blend;
  };
  const Case cases[] = {
      {"premultiplied normal", {BlendFunc::kOne, BlendFunc::kOneMinusSrcAlpha}},
      {"straight normal", {BlendFunc::kSrcAlpha, BlendFunc::kOneMinusSrcAlpha}},
      {"additive", {BlendFunc::kSrcAlpha, BlendFunc::kOne}},
      {"one one", {BlendFunc::kOne, BlendFunc::kOne}},
      {"multiply", {BlendFunc::kDstColor, BlendFunc::kOneMinusSrcAlpha}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->removeAllChildren();
    scene->addChild(backdrop(bg));
    auto* sp = Sprite::createWithTexture(solid(8, 8, src));
    sp->setScale(4);
    sp->setPosition(568, 320);
    sp->setBlendFunc(c.blend);
    scene->addChild(sp);
    SurfacePtr s = shot();
    expectPixel(s.get(), kW / 2, kH / 2,
                {eq(c.blend, src.r, bg.r), eq(c.blend, src.g, bg.g), eq(c.blend, src.b, bg.b), 255},
                3);
  }
}

TEST_F(RenderTest, SpritesOfOnePictureShareOneDrawCall) {
  Texture* a = quadrants(16, 16);
  Texture* b = solid(16, 16, {0, 0, 255, 255});
  for (int i = 0; i < 50; ++i) {
    auto* s = Sprite::createWithTexture(a);
    s->setPosition(float(20 * i), 300);
    s->setRotation(float(i * 7));
    scene->addChild(s);
  }
  renderer->renderFrame();
  EXPECT_EQ(renderer->drawCallsLastFrame(), 1);
  // Alternating pictures break the run every time.
  scene->removeAllChildren();
  for (int i = 0; i < 6; ++i) scene->addChild(Sprite::createWithTexture(i % 2 ? a : b));
  renderer->renderFrame();
  EXPECT_EQ(renderer->drawCallsLastFrame(), 6);
}

TEST_F(RenderTest, ChangedPicturesAreUploadedAgainAndCopiesFollowLifetimes) {
  Ptr<Texture> t(solid(8, 8, {255, 0, 0, 255}));
  auto* sp = Sprite::createWithTexture(t.get());
  sp->setScale(10);
  sp->setPosition(568, 320);
  scene->addChild(sp);
  SurfacePtr s = shot();
  expectPixel(s.get(), kW / 2, kH / 2, {255, 0, 0, 255});
  SDL_FillRect(t->surface(), nullptr, SDL_MapRGBA(t->surface()->format, 0, 255, 0, 255));
  t->markChanged();
  s = shot();
  expectPixel(s.get(), kW / 2, kH / 2, {0, 255, 0, 255});
  EXPECT_NE(t->gpu, nullptr);

  // A renderer that goes first frees its copies of pictures still alive.
  renderer.reset();
  EXPECT_EQ(t->gpu, nullptr);

  // A picture that goes first leaves the renderer's registry.
  renderer = Renderer::createHeadless(kW, kH);
  shot();
  size_t before = renderer->gpuCopies();
  scene->removeAllChildren();
  t.reset();
  AutoreleasePool::drain();
  EXPECT_EQ(renderer->gpuCopies(), before - 1);
}

// --- Labels ---------------------------------------------------------------------------------

constexpr const char* kFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

TEST_F(RenderTest, LabelCentresLinesAndTakesTheTextSize) {
  if (!fs::exists(kFont)) GTEST_SKIP() << "no font at " << kFont;
  scene->addChild(backdrop({30, 30, 80, 255}));
  auto* one = Label::create("Biscuit", kFont, 48);
  auto* two = Label::create("Wash\nthe puppy", kFont, 48);
  ASSERT_GT(one->contentSize().width, 0);
  EXPECT_EQ(one->contentSize(), one->texture()->size());
  EXPECT_GT(two->contentSize().height, one->contentSize().height * 1.8f);
  EXPECT_EQ(two->anchorPoint(), Vec2(0.5f, 0.5f));
  one->setPosition(568, 480);
  one->setColor({255, 160, 0});
  two->setPosition(568, 220);
  scene->addChild(one);
  scene->addChild(two);
  SurfacePtr s = shot();
  expectGolden("label", s.get(), 16, 0.01);

  // The short first line of the second label is centred over the longer one: its ink is
  // balanced around the label's centre column.
  SDL_Surface* pic = two->texture()->surface();
  int firstInk = -1, lastInk = -1;
  for (int x = 0; x < pic->w; ++x)
    for (int y = 0; y < pic->h / 2; ++y)
      if (two->texture()->alphaAt(x, y) > 128) {
        if (firstInk < 0) firstInk = x;
        lastInk = x;
      }
  ASSERT_GE(firstInk, 0);
  EXPECT_NEAR(firstInk + lastInk, pic->w, pic->w * 0.05);
  // A missing font gives an empty label that draws nothing.
  EXPECT_EQ(Label::create("x", "no such font.ttf", 20)->contentSize(), Size());
}

// --- Pictures at 2x ---------------------------------------------------------------------------

// A big window's 2x pictures and labels hold twice the pixels each way and cover the same
// points: nodes, sizes and hit tests see the 1x sizes, and the renderer draws their pixels.
TEST_F(RenderTest, TwoTimesPicturesAndLabelsKeepTheirSizesInPoints) {
  const fs::path root = fs::temp_directory_path() / ("biscuit-dense-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "images");
  fs::create_directories(root / "images-2x");
  // Columns of one pixel, alternately ink and clear, so drawing at 1:1 shows each one.
  auto stripes = [](int w, int h, const fs::path& file) {
    SurfacePtr pic(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        auto* px = static_cast<uint8_t*>(pic->pixels) + y * pic->pitch + x * 4;
        px[0] = px[1] = px[2] = 0;
        px[3] = x % 2 ? 0 : 255;
      }
    ASSERT_TRUE(savePngAtomic(pic.get(), file.string()));
  };
  stripes(20, 10, root / "images" / "stripes.png");
  stripes(40, 20, root / "images-2x" / "stripes.png");
  stripes(20, 10, root / "images" / "stale.png");
  stripes(30, 30, root / "images-2x" / "stale.png");  // not twice the listed size: not used
  auto& d = Director::get();
  d.files().setAssetRoot(root.string());
  d.files().addSearchPath("images");
  d.textures().setPlaceholderSizes({{"stripes.png", {20, 10}}, {"stale.png", {20, 10}}});

  // At 1x the pack is loaded as it is.
  EXPECT_EQ(d.textures().get("stripes.png")->pixelsPerPoint(), 1.0f);
  d.textures().removeAll();
  const bool haveFont = fs::exists(kFont);
  const Size labelAt1x = haveFont ? Label::create("Biscuit", kFont, 30)->contentSize() : Size();

  d.textures().setDensity(2, (root / "images").string(), (root / "images-2x").string());
  auto* sprite = Sprite::create("stripes.png");
  ASSERT_NE(sprite->texture(), nullptr);
  EXPECT_EQ(sprite->texture()->width(), 40);
  EXPECT_EQ(sprite->texture()->pixelsPerPoint(), 2.0f);
  EXPECT_EQ(sprite->contentSize(), Size(20, 10));
  EXPECT_EQ(sprite->texture()->size(), Size(20, 10));
  // Hit tests in points: point 0.75 lies in the second pixel column at 2x (clear), 0.25 in the
  // first (ink).
  EXPECT_EQ(sprite->texture()->alphaAtPoint({0.25f, 5}), 255);
  EXPECT_EQ(sprite->texture()->alphaAtPoint({0.75f, 5}), 0);
  EXPECT_EQ(sprite->texture()->alphaAtPoint({20.5f, 5}), 0);
  EXPECT_EQ(Sprite::create("stale.png")->texture()->pixelsPerPoint(), 1.0f);

  // Drawn at two output pixels a point, every picture pixel shows: the stripes alternate at
  // every output pixel.
  auto big = Renderer::createHeadless(2272, 1280);
  ASSERT_NE(big, nullptr);
  scene->addChild(backdrop({255, 255, 255, 255}));
  sprite->setPosition(568, 320);
  scene->addChild(sprite);
  big->renderFrame();
  SurfacePtr out(big->readPixels());
  ASSERT_NE(out, nullptr);
  const int y = 640, x0 = 1136 - 20;
  int flips = 0;
  for (int x = x0 + 1; x < x0 + 40; ++x) {
    auto dark = [&](int at) {
      return static_cast<uint8_t*>(out->pixels)[y * out->pitch + at * 4] < 128;
    };
    flips += dark(x) != dark(x - 1);
  }
  EXPECT_GE(flips, 36);

  // A label drawn at 2x keeps its 1x size.
  if (haveFont) {
    auto* label = Label::create("Biscuit", kFont, 30);
    EXPECT_EQ(label->contentSize(), labelAt1x);
    EXPECT_EQ(label->texture()->size(), labelAt1x);
    EXPECT_NEAR(label->texture()->pixelsPerPoint(), 2.0f, 0.1f);
  }
  d.textures().removeAll();
  fs::remove_all(root);
}

// A picture file of one colour all over (a shade) is kept as one pixel covering the same
// points, and draws exactly as the whole picture would: upright, scaled, turned, faded, tinted.
TEST_F(RenderTest, OneColourPicturesKeepOnePixelAndDrawTheSame) {
  const fs::path root = fs::temp_directory_path() / ("biscuit-plain-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "images");
  auto plain = [](int w, int h, Rgba c, bool speck) {
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        auto* px = static_cast<uint8_t*>(pic->pixels) + y * pic->pitch + x * 4;
        px[0] = uint8_t(c.r), px[1] = uint8_t(c.g), px[2] = uint8_t(c.b), px[3] = uint8_t(c.a);
      }
    if (speck) static_cast<uint8_t*>(pic->pixels)[(h - 1) * pic->pitch + (w - 1) * 4] ^= 1;
    return pic;
  };
  const Rgba shade{0, 0, 0, 153};
  {
    SurfacePtr shadePic(plain(300, 200, shade, false)), almost(plain(300, 200, shade, true));
    ASSERT_TRUE(savePngAtomic(shadePic.get(), (root / "images" / "shade.png").string()));
    ASSERT_TRUE(savePngAtomic(almost.get(), (root / "images" / "almost.png").string()));
  }
  auto& d = Director::get();
  d.files().setAssetRoot(root.string());
  d.files().addSearchPath("images");
  Texture* one = d.textures().get("shade.png");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->surface()->w * one->surface()->h, 1);
  EXPECT_EQ(one->width(), 300);
  EXPECT_EQ(one->size(), Size(300, 200));
  EXPECT_EQ(one->pixelsPerPoint(), 1.0f);
  EXPECT_EQ(one->alphaAt(299, 199), 153);
  EXPECT_EQ(one->alphaAtPoint({299.5f, 0.5f}), 153);
  EXPECT_EQ(one->alphaAtPoint({300.5f, 0.5f}), 0);
  // One pixel off is not one colour: the picture is kept whole.
  EXPECT_EQ(d.textures().get("almost.png")->surface()->w, 300);

  struct Case {
    float scale, rotation;
    uint8_t opacity;
    Rgba tint;
  };
  const Case cases[] = {{1, 0, 255, {255, 255, 255, 255}},
                        {1.7f, 0, 255, {255, 255, 255, 255}},
                        {1.3f, 30, 255, {255, 255, 255, 255}},
                        {0.6f, -75, 120, {255, 255, 255, 255}},
                        {1, 10, 200, {255, 120, 40, 255}}};
  Ptr<Texture> whole(make<Texture>(plain(300, 200, shade, false), "whole"));
  Ptr<Texture> under(quadrants(64, 64));
  for (const Case& c : cases) {
    SurfacePtr pics[2];
    for (int k = 0; k < 2; ++k) {
      scene->removeAllChildren();
      auto* back = Sprite::createWithTexture(under.get());
      back->setScale(kDesignWidth / 64, kDesignHeight / 64);
      back->setPosition(kDesignWidth / 2, kDesignHeight / 2);
      scene->addChild(back);
      auto* s = Sprite::createWithTexture(k == 0 ? one : whole.get());
      s->setPosition(500, 300);
      s->setScale(c.scale);
      s->setRotation(c.rotation);
      s->setOpacity(c.opacity);
      s->setColor({uint8_t(c.tint.r), uint8_t(c.tint.g), uint8_t(c.tint.b)});
      scene->addChild(s);
      pics[k] = shot();
    }
    ASSERT_TRUE(pics[0] && pics[1]);
    EXPECT_EQ(differingRows(pics[0].get(), pics[1].get()), 0)
        << "scale " << c.scale << ", turned " << c.rotation;
  }
  d.textures().removeAll();
  fs::remove_all(root);
}

// A picture the loader decoded comes with the facts of its pixels (opaque, one colour, the runs
// of each row), found on the loader's side; drawn with them it shows exactly what the same
// picture without them shows, on its first draw and on later ones.
TEST_F(RenderTest, PicturesDecodedAheadDrawTheSameWithTheirFacts) {
  const fs::path root = fs::temp_directory_path() / ("biscuit-facts-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  ASSERT_TRUE(savePngAtomic(disc(60)->surface(), (root / "disc.png").string()));
  auto& d = Director::get();
  d.files().setAssetRoot(root.string());
  auto& cache = d.textures();
  cache.startLoader(PictureLoader::Mode::Slices);
  cache.prefetch({"disc.png"});
  while (cache.loading()) cache.pumpLoader(0.01);
  Ptr<Texture> ahead(cache.get("disc.png"));
  ASSERT_NE(ahead, nullptr);
  ASSERT_NE(ahead->facts(), nullptr);
  EXPECT_FALSE(ahead->facts()->opaque);
  EXPECT_FALSE(ahead->facts()->uniform);
  EXPECT_EQ(ahead->facts()->rowRuns.size(), size_t(ahead->height()) + 1);
  Ptr<Texture> plain(make<Texture>(IMG_Load((root / "disc.png").string().c_str()), "plain"));
  EXPECT_EQ(plain->facts(), nullptr);

  struct Case {
    float scale, rotation;
    uint8_t opacity;
  };
  const Case cases[] = {{1, 0, 255}, {1.7f, 0, 255}, {0.8f, 0, 140}, {1.2f, 35, 255}};
  for (const Case& c : cases) {
    SurfacePtr pics[2][2];
    for (int k = 0; k < 2; ++k) {
      scene->removeAllChildren();
      scene->addChild(backdrop({40, 90, 160, 255}));
      auto* sp = Sprite::createWithTexture(k == 0 ? ahead.get() : plain.get());
      sp->setPosition(500, 300);
      sp->setScale(c.scale);
      sp->setRotation(c.rotation);
      sp->setOpacity(c.opacity);
      scene->addChild(sp);
      pics[k][0] = shot();  // the first draw of a fresh renderer's copy
      pics[k][1] = shot();
    }
    for (int f = 0; f < 2; ++f) {
      ASSERT_TRUE(pics[0][f] && pics[1][f]);
      EXPECT_EQ(differingRows(pics[0][f].get(), pics[1][f].get()), 0)
          << "scale " << c.scale << ", draw " << f + 1;
    }
  }
  // Pixels changed: the facts no longer hold.
  ahead->markChanged();
  EXPECT_EQ(ahead->facts(), nullptr);
  cache.stopLoader();
  cache.removeAll();
  fs::remove_all(root);
}

// --- Progress bars --------------------------------------------------------------------------

TEST(ProgressTimerTest, VisiblePartFollowsMidpointRateAndPercentage) {
  struct Case {
    Vec2 mid, rate;
    float pct;
    Rect want;
  };
  const Case cases[] = {
      {{0, 0.5f}, {1, 0}, 37, {0, 0, 0.37f, 1}},        // fills from the left
      {{1, 0.5f}, {1, 0}, 37, {0.63f, 0, 0.37f, 1}},    // fills from the right
      {{0.5f, 0}, {0, 1}, 50, {0, 0, 1, 0.5f}},         // fills upwards
      {{0.5f, 0.5f}, {1, 0}, 50, {0.25f, 0, 0.5f, 1}},  // grows from the middle
      {{0.9f, 0.5f}, {1, 0}, 50, {0.5f, 0, 0.5f, 1}},   // kept inside the picture
      {{0, 0}, {1, 1}, 0, {0, 0, 0, 0}},
      {{0, 0}, {1, 0}, 100, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    auto* t = ProgressTimer::create(Sprite::createEmpty({10, 10}));
    t->setMidpoint(c.mid);
    t->setBarChangeRate(c.rate);
    t->setPercentage(c.pct);
    Rect r = t->visibleFraction();
    EXPECT_NEAR(r.minX(), c.want.minX(), 1e-5) << c.pct;
    EXPECT_NEAR(r.minY(), c.want.minY(), 1e-5) << c.pct;
    EXPECT_NEAR(r.size.width, c.want.size.width, 1e-5) << c.pct;
    EXPECT_NEAR(r.size.height, c.want.size.height, 1e-5) << c.pct;
  }
  AutoreleasePool::drain();
}

TEST_F(RenderTest, ProgressBarAtZeroThirtySevenAndHundredPercent) {
  scene->addChild(backdrop({40, 40, 40, 255}));
  Texture* q = quadrants(400, 40);
  const float pcts[] = {0, 37, 100};
  for (int i = 0; i < 3; ++i) {
    auto* bar = ProgressTimer::create(Sprite::createWithTexture(q));
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(pcts[i]);
    bar->setPosition(568, 500 - 180 * float(i));
    scene->addChild(bar);
  }
  SurfacePtr s = shot();
  // Bars centred on pixel rows 35, 80 and 125 (their upper halves red and green), spanning
  // pixels 92..191.
  expectPixel(s.get(), 93, 33, {40, 40, 40, 255});
  expectPixel(s.get(), 93, 78, {255, 0, 0, 255});
  expectPixel(s.get(), 127, 78, {255, 0, 0, 255});  // 37 % ends at pixel 129
  expectPixel(s.get(), 131, 78, {40, 40, 40, 255});
  expectPixel(s.get(), 190, 123, {0, 255, 0, 255});
  expectGolden("progress", s.get(), 0, 0);
}

TEST_F(RenderTest, ProgressActionsMoveAndClampThePercentage) {
  auto* bar = ProgressTimer::create(Sprite::createEmpty({10, 10}));
  scene->addChild(bar);
  bar->setPercentage(150);
  EXPECT_EQ(bar->percentage(), 100);
  bar->setPercentage(-3);
  EXPECT_EQ(bar->percentage(), 0);
  bar->setPercentage(20);
  bar->runAction(act::progressTo(1.0f, 80));
  seconds(0.5);
  EXPECT_NEAR(bar->percentage(), 50, 1.5);
  seconds(0.6);
  EXPECT_FLOAT_EQ(bar->percentage(), 80);
  bar->runAction(act::progressFromTo(1.0f, 10, 130));
  seconds(1.1);
  EXPECT_FLOAT_EQ(bar->percentage(), 100);
}

// --- Waves grid -----------------------------------------------------------------------------

TEST(WavesTest, DeformationLoopsWithoutASeam) {
  WavesEffect e;
  e.waves = 5;
  e.amplitude = 5;
  const Vec2 points[] = {{0, 0}, {100, 37}, {568, 320}, {1136, 640}};
  for (Vec2 p : points) {
    e.time = 0;
    Vec2 a = e.displace(p);
    e.time = 1;
    Vec2 b = e.displace(p);
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    e.time = 0.05f;  // a quarter period later the corner has moved
    EXPECT_GT(e.displace(p).distance(a), 0.5f);
    EXPECT_LE(e.displace(p).distance(p), 5 * std::sqrt(2.0f) + 1e-3);
  }
}

TEST_F(RenderTest, WavesGridAtAFixedTime) {
  scene->addChild(backdrop({20, 20, 20, 255}));
  auto* grid = NodeGrid::create();
  auto* pic = Sprite::createWithTexture(quadrants(64, 64));
  pic->setScale(12, 8);
  pic->setPosition(568, 320);
  grid->addChild(pic);
  scene->addChild(grid);
  SurfacePtr flat = shot();
  grid->runAction(act::waves(2.0f, 30, 30, 5, 20, true, true));
  seconds(0.3);
  ASSERT_TRUE(grid->isGridActive());
  EXPECT_EQ(grid->gridX(), 30);
  SurfacePtr s = shot();
  // The colour boundaries moved off their straight lines somewhere.
  int changed = 0;
  for (int x = 0; x < kW; ++x)
    if (pixel(s.get(), x, kH / 2).g != pixel(flat.get(), x, kH / 2).g) ++changed;
  EXPECT_GT(changed, 0);
  expectGolden("waves", s.get(), 2, 0.002);
}

// --- Clipping -------------------------------------------------------------------------------

class ClipTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    scene->addChild(backdrop({0, 0, 0, 255}));
    auto* content = Sprite::createWithTexture(solid(8, 8, {255, 255, 255, 255}));
    content->setScale(kDesignWidth / 8, kDesignHeight / 8);
    content->setPosition(568, 320);
    clip = ClippingNode::create();
    clip->addChild(content);
    scene->addChild(clip);
  }
  ClippingNode* clip = nullptr;
};

TEST_F(ClipTest, RotatedStencilWithItsChildren) {
  auto* stencil = Sprite::createWithTexture(solid(8, 8, {0, 0, 0, 255}));
  stencil->setScale(40);  // 320 x 320 points
  stencil->setRotation(45);
  stencil->setPosition(400, 320);
  // A child of the stencil counts too, a transparent one does not.
  auto* extra = Sprite::createWithTexture(disc(8));
  extra->setScale(0.2f);
  extra->setPosition(8, 8);  // on the stencil's upper-right corner
  stencil->addChild(extra);
  clip->setStencil(stencil);
  SurfacePtr s = shot();
  // Stencil centre (pixel 100, 80) shows the content; its axis-aligned corner box does not.
  expectPixel(s.get(), 100, 80, {255, 255, 255, 255});
  expectPixel(s.get(), 100 - 38, 80 - 38, {0, 0, 0, 255});
  expectPixel(s.get(), 157, 80, {255, 255, 255, 255});  // the child on the right-hand tip
  expectPixel(s.get(), 180, 80, {0, 0, 0, 255});        // beyond it
  expectGolden("clip_rotated", s.get(), 0, 0);
}

// The layers a clip draws through are kept while frames use them and freed after
// kLayerKeepFrames frames without; made again, they start transparent and draw the same.
TEST_F(ClipTest, LayersUnusedForAWhileAreFreedAndComeBackClean) {
  auto* stencil = Sprite::createWithTexture(disc(40));
  stencil->setScale(4);
  stencil->setPosition(568, 320);
  clip->setStencil(stencil);
  SurfacePtr first = shot();
  for (int i = 0; i < Renderer::kLayerKeepFrames + 5; ++i) renderer->renderFrame();
  EXPECT_EQ(renderer->layersHeld(), 2u);  // used by every frame

  clip->setVisible(false);
  for (int i = 0; i < Renderer::kLayerKeepFrames - 1; ++i) renderer->renderFrame();
  EXPECT_EQ(renderer->layersHeld(), 2u);
  renderer->renderFrame();
  renderer->renderFrame();
  EXPECT_EQ(renderer->layersHeld(), 0u);

  clip->setVisible(true);
  SurfacePtr again = shot();
  ASSERT_TRUE(first && again);
  EXPECT_EQ(differingRows(first.get(), again.get()), 0);
}

// A stencil scaled to nothing or moved off the canvas lets nothing through, without drawing
// anything offscreen.
TEST_F(ClipTest, AStencilOfNoAreaOrOffTheCanvasTakesNoLayer) {
  auto* stencil = Sprite::createWithTexture(solid(8, 8, {0, 0, 0, 255}));
  stencil->setPosition(568, 320);
  clip->setStencil(stencil);
  for (Vec2 place : {Vec2{568, 320}, Vec2{-500, 320}, Vec2{568, 2000}}) {
    stencil->setScale(place.x == 568 && place.y == 320 ? 0 : 10);
    stencil->setPosition(place);
    auto fresh = Renderer::createHeadless(kW, kH);
    ASSERT_NE(fresh, nullptr);
    fresh->renderFrame();
    EXPECT_EQ(fresh->layersHeld(), 0u) << place.x << "," << place.y;
    SurfacePtr s(fresh->readPixels());
    expectPixel(s.get(), kW / 2, kH / 2, {0, 0, 0, 255});
  }
}

TEST_F(ClipTest, TransparentStencilPixelsDoNotCount) {
  auto* stencil = Sprite::createWithTexture(disc(40));
  stencil->setScale(4);  // a disc of radius 160 points (40 pixels)
  stencil->setPosition(568, 320);
  clip->setStencil(stencil);
  SurfacePtr s = shot();
  expectPixel(s.get(), kW / 2, kH / 2, {255, 255, 255, 255});
  // Inside the disc's square but outside the disc itself.
  expectPixel(s.get(), kW / 2 - 38, kH / 2 - 38, {0, 0, 0, 255});
}

TEST_F(ClipTest, StencilDrawnElsewhereUsesItsRealWorldTransform) {
  auto* holder = Node::create();
  holder->setPosition(200, 0);
  auto* stencil = Sprite::createWithTexture(solid(8, 8, {0, 0, 255, 255}));
  stencil->setScale(10);
  stencil->setPosition(368, 320);
  holder->addChild(stencil);
  scene->addChild(holder);
  clip->setLocalZOrder(1);     // the clipped content draws over the stencil's own picture
  clip->setPosition(-300, 0);  // moving the clipping node moves its content, not the stencil
  clip->setStencil(stencil);
  SurfacePtr s = shot();
  // The stencil is at canvas (568, 320) and also drawn (blue, under the clip) there.
  expectPixel(s.get(), kW / 2, kH / 2, {255, 255, 255, 255});
  expectPixel(s.get(), kW / 2 + 15, kH / 2, {0, 0, 0, 255});
}

TEST_F(ClipTest, HiddenOrMissingStencilClipsEverythingAway) {
  SurfacePtr s = shot();
  expectPixel(s.get(), kW / 2, kH / 2, {0, 0, 0, 255});
  auto* stencil = Sprite::createWithTexture(solid(8, 8, {255, 255, 255, 255}));
  stencil->setScale(100);
  stencil->setPosition(568, 320);
  stencil->setVisible(false);
  clip->setStencil(stencil);
  s = shot();
  for (int y = 0; y < kH; y += 7)
    for (int x = 0; x < kW; x += 7) ASSERT_EQ(pixel(s.get(), x, y).r, 0) << x << "," << y;
  expectGolden("clip_hidden", s.get(), 0, 0);
}

// --- Clip rectangles and scroll views -------------------------------------------------------

// Runs each check with the engine's own rasterizer and with SDL's (which clips through
// SDL_RenderSetClipRect and draws layers into render-target textures).
class ClipRectTest : public RenderTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) setenv("BISCUIT_SDL_RASTER", "1", 1);
    RenderTest::SetUp();
    unsetenv("BISCUIT_SDL_RASTER");
    ASSERT_EQ(renderer->usesOwnRasterizer(), !GetParam());
    scene->addChild(backdrop({0, 0, 80, 255}));
  }
  // A scroll view whose visible rectangle is canvas (200, 160)..(600, 480) — pixels
  // 50..149 x 40..119 — holding a white picture far larger than the view.
  ScrollView* whiteView(Node* parent) {
    auto* view = ScrollView::create({400, 320});
    view->setPosition(200, 160);
    view->setInnerContainerSize({400, 2000});
    auto* content = Sprite::createWithTexture(solid(8, 8, {255, 255, 255, 255}));
    content->setScale(400, 400);  // 3200 points across
    content->setPosition(200, 1000);
    view->addChild(content);
    parent->addChild(view);
    return view;
  }
};

TEST_P(ClipRectTest, ScrollViewShowsItsContentOnlyInsideItsRectangle) {
  ScrollView* view = whiteView(scene);
  // Drawn after the view: clipping has ended.
  auto* after = Sprite::createWithTexture(solid(8, 8, {0, 255, 0, 255}));
  after->setScale(10);
  after->setPosition(1000, 100);
  scene->addChild(after);
  SurfacePtr s = shot();
  expectPixel(s.get(), 50, 40, {255, 255, 255, 255});    // top-left pixel inside
  expectPixel(s.get(), 149, 119, {255, 255, 255, 255});  // bottom-right pixel inside
  for (auto [x, y] : {std::pair{49, 80}, {150, 80}, {100, 39}, {100, 120}, {10, 10}})
    expectPixel(s.get(), x, y, {0, 0, 80, 255});
  expectPixel(s.get(), 250, 135, {0, 255, 0, 255});

  view->setClippingEnabled(false);
  s = shot();
  expectPixel(s.get(), 10, 10, {255, 255, 255, 255});
}

TEST_P(ClipRectTest, NestedViewsIntersectAndLayersInsideKeepTheClip) {
  ScrollView* outer = whiteView(scene);
  // An inner view reaching past the outer one's right edge: only the overlap shows. Its
  // content sits in a waves grid (an offscreen layer) that keeps the limit.
  auto* inner = ScrollView::create({400, 160});
  inner->setPosition(300, 80);  // canvas (500, 240)..(900, 400): the overlap ends at x 600
  auto* grid = NodeGrid::create();
  auto* red = Sprite::createWithTexture(solid(8, 8, {255, 0, 0, 255}));
  red->setScale(400);
  grid->addChild(red);
  grid->runAction(act::waves(2.0f, 10, 10, 1, 1, true, true));
  inner->addChild(grid);
  outer->innerContainer()->removeAllChildren();
  outer->setScrollOffset(0);  // the container's corner on the view's
  outer->addChild(inner);
  frames(1);
  ASSERT_TRUE(grid->isGridActive());
  SurfacePtr s = shot();
  expectPixel(s.get(), 140, 80, {255, 0, 0, 255});  // in both views
  expectPixel(s.get(), 155, 80, {0, 0, 80, 255});   // in the inner one only
  expectPixel(s.get(), 120, 110, {0, 0, 80, 255});  // in the outer one only (empty there)
}

TEST_P(ClipRectTest, EmptyIntersectionDrawsNothingAndPopsRestore) {
  renderer->beginFrame(true, {0, 0, 0, 255});
  renderer->pushClipRect({0, 0, 100, 100});
  renderer->pushClipRect({500, 500, 100, 100});  // no overlap with the first
  renderer->fillCanvas({255, 0, 0, 255});
  renderer->popClipRect();
  renderer->fillCanvas({0, 255, 0, 255});  // the first limit again: pixels 0..24 x 135..159
  renderer->popClipRect();
  renderer->pushLayer();  // a layer met with no limit is drawn whole
  renderer->fillCanvas({0, 0, 255, 255});
  Texture* layer = renderer->popLayer();
  renderer->pushClipRect({1036, 540, 100, 100});
  renderer->drawQuad(layer, {0, 0, kDesignWidth, kDesignHeight}, {255, 255, 255, 255});
  renderer->popClipRect();
  renderer->endFrame(false);
  SurfacePtr s(renderer->readPixels());
  expectPixel(s.get(), 0, 159, {0, 255, 0, 255});
  expectPixel(s.get(), 24, 135, {0, 255, 0, 255});
  expectPixel(s.get(), 25, 135, {0, 0, 0, 255});
  expectPixel(s.get(), 24, 134, {0, 0, 0, 255});
  expectPixel(s.get(), 259, 0, {0, 0, 255, 255});
  expectPixel(s.get(), 258, 24, {0, 0, 0, 255});
  expectPixel(s.get(), 150, 80, {0, 0, 0, 255});
}

INSTANTIATE_TEST_SUITE_P(Rasterizers, ClipRectTest, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Sdl" : "Own"; });

TEST_F(RenderTest, ScrollViewGolden) {
  scene->addChild(backdrop({30, 30, 30, 255}));
  auto* view = ScrollView::create({600, 400});
  view->setPosition(268, 120);
  view->setInnerContainerSize({600, 1200});
  Texture* q = quadrants(64, 64);
  for (int i = 0; i < 6; ++i) {
    auto* row = Sprite::createWithTexture(q);
    row->setScale(8, 3);
    row->setRotation(float(i * 4));
    row->setPosition(300, 100 + 200 * float(i));
    view->addChild(row);
  }
  view->setScrollOffset(-500);
  scene->addChild(view);
  SurfacePtr s = shot();
  expectGolden("scroll_view", s.get(), 2, 0.002);
}

TEST_F(RenderTest, RenderTextureCaptureClipsInItsOwnCanvas) {
  // The view at the picture's lower-left corner: canvas (0, 0)..(32, 32) of a 64 x 64 picture.
  auto* view = ScrollView::create({32, 32});
  auto* content = Sprite::createWithTexture(solid(8, 8, {255, 0, 0, 255}));
  content->setScale(16);
  view->addChild(content);
  auto* rt = RenderTexture::create(64, 64);
  // Captured while the screen has a limit of its own, which does not apply in the picture.
  renderer->beginFrame();
  renderer->pushClipRect({0, 0, 1, 1});
  rt->renderNow(view, true);
  renderer->popClipRect();
  renderer->endFrame(false);
  EXPECT_EQ(rt->texture()->alphaAt(1, 62), 255);
  EXPECT_EQ(rt->texture()->alphaAt(31, 32), 255);
  EXPECT_EQ(rt->texture()->alphaAt(32, 32), 0);
  EXPECT_EQ(rt->texture()->alphaAt(31, 31), 0);
}

// --- Video drivers --------------------------------------------------------------------------

// CI has no display: with the dummy video driver a window still gets a (software) renderer.
TEST_F(RenderTest, WindowRendererWorksOnTheDummyVideoDriver) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_VIDEODRIVER=dummy";
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* w = SDL_CreateWindow("test", 0, 0, 142, 80, SDL_WINDOW_HIDDEN);
  ASSERT_NE(w, nullptr) << SDL_GetError();
  {
    auto wr = Renderer::createForWindow(w);
    ASSERT_NE(wr, nullptr) << SDL_GetError();
    EXPECT_EQ(wr->pixelWidth(), 142);
    scene->addChild(backdrop({10, 200, 30, 255}));
    wr->beginFrame();
    scene->visit(*wr, Affine::identity());
    wr->endFrame(false);
    SurfacePtr s(wr->readPixels());
    ASSERT_TRUE(s);
    expectPixel(s.get(), 71, 40, {10, 200, 30, 255});
    scene->removeAllChildren();
    AutoreleasePool::drain();
  }
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// --- Drawing only what changed ------------------------------------------------------------

// A stage where something different changes every frame (moves, turns, tints, fades, shows and
// hides, swaps pictures, changes order and text, paints, clips, waves, emits) drawn by a renderer
// that draws only what changed and by one that draws everything: every frame, every pixel the
// same; and a frame where nothing changed draws nothing.
TEST_F(RenderTest, DrawingOnlyWhatChangedGivesThePixelsOfDrawingEverything) {
  auto everything = Renderer::createHeadless(kW, kH);
  everything->setRedrawChangesOnly(false);
  ASSERT_TRUE(renderer->redrawsChangesOnly());

  // Stretched by an odd factor: a part drawn alone must pick the texels drawing it all picks.
  auto* stripes = Sprite::createWithTexture(paintTexture(97, 13, "stripes", [](int x, int y) {
    return Color4B{uint8_t(x * 37), uint8_t(y * 19), uint8_t(x * 11 + y), 255};
  }));
  stripes->setScale(1136.0f / 97.0f, 640.0f / 13.0f);
  stripes->setPosition(568, 320);
  scene->addChild(stripes);
  auto* tilted = Sprite::createWithTexture(paintTexture(61, 41, "tilted", [](int x, int y) {
    return Color4B{uint8_t(x * 4), uint8_t(255 - y * 6), uint8_t(x ^ y), uint8_t(120 + x)};
  }));
  tilted->setScale(7.3f, 5.1f);
  tilted->setRotation(13);
  tilted->setPosition(560, 330);
  scene->addChild(tilted);
  auto* mover = Sprite::createWithTexture(quadrants(40, 30));
  scene->addChild(mover);
  auto* spinner = Sprite::createWithTexture(disc(20));
  spinner->setPosition(700, 400);
  scene->addChild(spinner);
  auto* blinker = Sprite::createWithTexture(solid(16, 16, {250, 200, 0, 180}));
  blinker->setScale(6);
  blinker->setPosition(300, 500);
  scene->addChild(blinker);
  auto* swapper = Sprite::createWithTexture(solid(30, 30, {0, 200, 0, 255}));
  swapper->setPosition(150, 150);
  scene->addChild(swapper);
  auto* front = Sprite::createWithTexture(solid(20, 20, {255, 0, 0, 200}));
  auto* back = Sprite::createWithTexture(solid(20, 20, {0, 0, 255, 200}));
  front->setScale(5), back->setScale(5);
  front->setPosition(900, 150), back->setPosition(950, 180);
  scene->addChild(front);
  scene->addChild(back);
  auto* label = Label::create("0", kFont, 60);
  label->setPosition(1000, 560);
  scene->addChild(label);
  auto* canvas = RenderTexture::create(300, 200);
  canvas->setPosition(450, 250);
  scene->addChild(canvas);
  // The canvas shown again, turned and stretched by odd factors: only what its strokes change
  // is drawn again, wherever that lands.
  auto* turned = Sprite::createWithTexture(canvas->texture());
  turned->setScale(1.37f, 0.81f);
  turned->setRotation(-21);
  turned->setPosition(620, 470);
  scene->addChild(turned);
  auto* view = ScrollView::create({300, 200});
  view->setPosition(750, 40);
  view->setInnerContainerSize({300, 1000});
  auto* tall = Sprite::createWithTexture(quadrants(30, 100));
  tall->setScale(10);
  tall->setPosition(150, 500);
  view->addChild(tall);
  scene->addChild(view);
  auto* clip = ClippingNode::create(Sprite::createWithTexture(disc(40)));
  clip->addChild(Sprite::createWithTexture(quadrants(120, 120)));
  clip->setPosition(200, 420);
  scene->addChild(clip);
  // A window whose keyhole changes shape (not size) over still content: the content's layer is
  // the same drawing, the mask is not.
  Ptr<Texture> round(disc(30)), square(solid(60, 60, {255, 255, 255, 255}));
  auto* keyhole = Sprite::createWithTexture(round.get());
  keyhole->setScale(3);
  keyhole->setPosition(900, 480);
  auto* window = ClippingNode::create(keyhole);
  auto* behind = Sprite::createWithTexture(quadrants(200, 120));
  behind->setPosition(900, 480);
  window->addChild(behind);
  scene->addChild(window);
  // A painting showing only on its picture's pixels, the picture changing now and then, inside
  // another clipping node (a layer drawn into a layer); and painted waves (a mesh, not a quad).
  auto* paint = RenderTexture::create(200, 160);
  paint->setPosition(330, 560);
  auto* outline = Sprite::createWithTexture(disc(60));
  outline->setPosition(330, 560);
  auto* painting = ClippingNode::create(outline);
  painting->addChild(paint);
  auto* frameStencil = Sprite::createWithTexture(solid(180, 90, {255, 255, 255, 255}));
  frameStencil->setPosition(330, 570);
  auto* frame = ClippingNode::create(frameStencil);
  frame->addChild(painting);
  scene->addChild(frame);
  // (In a view of its own: the mesh covers the whole canvas.)
  auto* paintedWaves = NodeGrid::create();
  auto* wavy = Sprite::createWithTexture(paint->texture());
  wavy->setPosition(110, 90);
  paintedWaves->addChild(wavy);
  paintedWaves->runAction(act::forever(act::waves(3, 10, 6, 1, 6, true, false)));
  auto* pond = ScrollView::create({220, 180});
  pond->setPosition(880, 250);
  pond->addChild(paintedWaves);
  scene->addChild(pond);
  auto* grid = NodeGrid::create();
  auto* water = Sprite::createWithTexture(solid(50, 20, {40, 120, 250, 200}));
  water->setScale(4);
  water->setPosition(560, 90);
  grid->addChild(water);
  grid->runAction(act::forever(act::waves(2, 20, 10, 2, 8, true, true)));
  scene->addChild(grid);
  ParticleConfig sparks;
  sparks.valid = true;
  sparks.maxParticles = 40;
  sparks.emissionRate = 30;
  sparks.life = 0.8f;
  sparks.startSize = 10;
  sparks.speed = 120;
  sparks.angleVar = 180;
  auto* ps = ParticleSystem::createWithConfig(sparks);
  ps->setPosition(300, 300);
  scene->addChild(ps);
  auto* shade = Sprite::createWithTexture(solid(4, 4, {0, 0, 0, 153}));
  shade->setScale(1136.0f / 4, 640.0f / 4);
  shade->setPosition(568, 320);
  shade->setOpacity(0);
  scene->addChild(shade);
  Ptr<Sprite> dab(Sprite::createWithTexture(disc(8)));

  for (int f = 0; f < 90; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    mover->setPosition(float(100 + f * 9), float(80 + (f % 17) * 11));
    spinner->setRotation(float(f * 7));
    spinner->setScale(1.0f + 0.02f * float(f % 20));
    if (f % 5 == 0) blinker->setVisible(!blinker->isVisible());
    if (f % 7 == 0) blinker->setColor({uint8_t(f * 3), 255, 128});
    // A new picture every few frames, of the same size, often where a freed one lay.
    if (f % 4 == 0)
      swapper->setTexture(solid(30, 30, {uint8_t(f * 2), 200, uint8_t(255 - f), 255}));
    if (f % 9 == 0) front->setLocalZOrder(f % 18 == 0 ? 1 : -1);
    if (f % 10 == 0) label->setString(std::to_string(f));
    if (f % 3 == 0) {
      dab->setPosition(float(f * 3), float(100 + (f % 5) * 10));
      canvas->renderNow(dab.get());
    }
    if (f % 2 == 0) {
      dab->setPosition(float(20 + (f * 7) % 170), float(20 + (f * 13) % 130));
      paint->renderNow(dab.get());
    }
    if (f % 10 == 5) outline->setScale(f % 20 == 5 ? 0.8f : 1.0f);
    if (f == 30) view->setScrollOffset(-300);
    if (f >= 45 && f < 60) shade->setOpacity(uint8_t((f - 44) * 16));
    if (f == 60) shade->setOpacity(0);
    clip->setRotation(float(f * 3));
    if (f % 6 == 0) keyhole->setTexture(f % 12 ? square.get() : round.get());
    frames(1);
    SurfacePtr got = shot();
    everything->renderFrame();
    SurfacePtr want(everything->readPixels());
    ASSERT_EQ(differingRows(got.get(), want.get()), 0);
  }
  EXPECT_LT(renderer->redrawnShareLastFrame(), 1.0);
  // The same frame again: nothing changed, nothing is drawn; then all of it after something
  // else drew over the output. Layers (the waves grid's, the clipping node's) are made again
  // every frame; the same drawing into them is the same picture.
  grid->stopAllActions();
  ps->stopSystem();
  seconds(2);
  shot();
  shot();
  EXPECT_EQ(renderer->redrawnShareLastFrame(), 0.0);
  renderer->outputDrawnOver();
  shot();
  EXPECT_EQ(renderer->redrawnShareLastFrame(), 1.0);
  // Two marks drawn over the same tile: that tile is drawn again.
  shot();
  renderer->outputDrawnOver(3, 3, 9, 9);
  renderer->outputDrawnOver(5, 5, 12, 12);
  shot();
  EXPECT_GT(renderer->redrawnShareLastFrame(), 0.0);
}

// A painting as a child colours it: a canvas over the whole screen showing only on its picture's
// pixels. A brush dab draws again only the few tiles around it, in the layers and on the output;
// a frame without strokes draws nothing; a new picture (the mask) draws the painting again.
// Every frame the pixels drawing everything gives.
TEST_F(RenderTest, AStrokeDrawsAgainOnlyWhereItLands) {
  auto everything = Renderer::createHeadless(kW, kH);
  everything->setRedrawChangesOnly(false);
  auto* back = Sprite::createWithTexture(quadrants(71, 40));
  back->setScale(16);
  back->setPosition(568, 320);
  scene->addChild(back);
  Ptr<Texture> round(disc(250)), plate(solid(900, 500, {255, 255, 255, 255}));
  auto* outline = Sprite::createWithTexture(round.get());
  outline->setPosition(568, 320);
  auto* clip = ClippingNode::create(outline);
  auto* canvas = RenderTexture::create(1136, 640);
  canvas->setPosition(568, 320);
  clip->addChild(canvas);
  scene->addChild(clip);
  Ptr<Sprite> dab(Sprite::createWithTexture(disc(10)));
  dab->setColor({200, 40, 90});

  auto same = [&] {
    SurfacePtr got = shot();
    everything->renderFrame();
    SurfacePtr want(everything->readPixels());
    return differingRows(got.get(), want.get());
  };
  auto stroke = [&](float x, float y) {
    dab->setPosition(x, y);
    canvas->renderNow(dab.get());
  };
  // (The first stroke gives the blank canvas all its pixels.)
  stroke(40, 40);
  ASSERT_EQ(same(), 0);
  ASSERT_EQ(same(), 0);
  EXPECT_EQ(renderer->redrawnShareLastFrame(), 0.0);
  const double tile = double(Renderer::kRedrawTile * Renderer::kRedrawTile) / (kW * kH);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE("dab " + std::to_string(i));
    // Inside the picture, on its rim, and outside it (shows nothing, changes nothing seen).
    stroke(float(400 + i * 25), float(300 + (i % 3) * 40));
    if (i == 5) stroke(568 + 250, 320);
    if (i == 7) stroke(40, 40);
    ASSERT_EQ(same(), 0);
    EXPECT_GT(renderer->redrawnShareLastFrame(), 0.0);
    EXPECT_LE(renderer->redrawnShareLastFrame(), 9 * tile);
  }
  stroke(40, 40);
  ASSERT_EQ(same(), 0);
  EXPECT_EQ(renderer->redrawnShareLastFrame(), 0.0);
  // Another picture to colour in: what was painted outside the old one shows now.
  outline->setTexture(plate.get());
  ASSERT_EQ(same(), 0);
  EXPECT_GT(renderer->redrawnShareLastFrame(), 0.5);
  stroke(300, 200);
  ASSERT_EQ(same(), 0);
  EXPECT_LE(renderer->redrawnShareLastFrame(), 9 * tile);
  outline->setTexture(round.get());
  ASSERT_EQ(same(), 0);
  stroke(568, 320);
  ASSERT_EQ(same(), 0);
  EXPECT_LE(renderer->redrawnShareLastFrame(), 9 * tile);
}

// A hoop turning over a still stage: its clear middle and corners change nothing, so the tiles
// there are not drawn again, and every frame has the pixels drawing everything gives.
TEST_F(RenderTest, ATurningHoopDrawsAgainOnlyWhereItShows) {
  const int w = int(kDesignWidth), h = int(kDesignHeight);
  auto changes = Renderer::createHeadless(w, h), everything = Renderer::createHeadless(w, h);
  everything->setRedrawChangesOnly(false);
  auto* back = Sprite::createWithTexture(quadrants(71, 40));
  back->setScale(16);
  back->setPosition(568, 320);
  scene->addChild(back);
  auto* hoop = Sprite::createWithTexture(paintTexture(300, 300, "hoop", [](int x, int y) {
    const float d = std::hypot(float(x) - 149.5f, float(y) - 149.5f);
    const uint8_t a = d < 120 || d > 149 ? 0 : 255;
    return Color4B{uint8_t(x), 90, uint8_t(y), a};
  }));
  hoop->setPosition(512, 384);  // its middle on a tile's corner
  scene->addChild(hoop);
  // The tiles the last frame's and this frame's turned boxes touch, but for the hoop's middle
  // (2 x 2 tiles at least).
  Rect last = hoop->boundingBox();
  const double tile = double(Renderer::kRedrawTile * Renderer::kRedrawTile) / (w * h);
  for (int f = 1; f < 8; ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    hoop->setRotation(float(f * 7));
    changes->renderFrame();
    SurfacePtr got(changes->readPixels());
    everything->renderFrame();
    SurfacePtr want(everything->readPixels());
    ASSERT_EQ(differingRows(got.get(), want.get()), 0);
    const Rect now = hoop->boundingBox();
    const float t = float(Renderer::kRedrawTile);
    const float x0 = std::min(last.minX(), now.minX()), x1 = std::max(last.maxX(), now.maxX());
    const float y0 = std::min(last.minY(), now.minY()), y1 = std::max(last.maxY(), now.maxY());
    last = now;
    const int tiles = (int(std::ceil(x1 / t)) - int(x0 / t)) *
                      (int(std::ceil((kDesignHeight - y0) / t)) - int((kDesignHeight - y1) / t));
    if (f < 3) continue;  // (the picture's clear parts are found once it is drawn again)
    EXPECT_GT(changes->redrawnShareLastFrame(), 0.0);
    EXPECT_LE(changes->redrawnShareLastFrame(), double(tiles - 4) * tile);
  }
}

// --- Render textures ------------------------------------------------------------------------

class RenderTextureTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    dir = fs::temp_directory_path() /
          ("biscuit_render_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    Director::get().files().setWritableDir(dir.string());
  }
  void TearDown() override {
    RenderTest::TearDown();
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(RenderTextureTest, NewOnesAreTransparent) {
  auto* rt = RenderTexture::create(32, 16);
  ASSERT_EQ(rt->texture()->size(), Size(32, 16));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(rt->texture()->alphaAt(x, y), 0);
  EXPECT_EQ(rt->sprite()->texture(), rt->texture());
}

// A render texture holds one clear pixel until it is drawn into: shown, it adds nothing; drawn
// into or saved, it has every pixel.
TEST_F(RenderTextureTest, PixelsComeWithTheFirstDrawing) {
  scene->addChild(backdrop({90, 90, 90, 255}));
  SurfacePtr bare = shot();
  auto* canvas = RenderTexture::create(1136, 640);
  canvas->setPosition(568, 320);
  canvas->setScale(0.7f);
  canvas->setRotation(20);
  scene->addChild(canvas);
  EXPECT_EQ(canvas->texture()->surface()->w * canvas->texture()->surface()->h, 1);
  SurfacePtr blank = shot();
  EXPECT_EQ(differingRows(bare.get(), blank.get()), 0);

  ASSERT_TRUE(RenderTexture::create(40, 30)->saveToFile("blank.png"));
  Ptr<Texture> saved(RenderTexture::loadSaved("blank.png"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->surface()->w, 40);
  EXPECT_EQ(saved->surface()->h, 30);
  EXPECT_EQ(saved->alphaAt(39, 29), 0);

  auto* dot = Sprite::createWithTexture(solid(10, 10, {0, 0, 255, 255}));
  dot->setPosition(100, 100);
  const uint32_t version = canvas->texture()->version();
  canvas->renderNow(dot);
  EXPECT_EQ(canvas->texture()->surface()->w, 1136);
  EXPECT_EQ(canvas->texture()->surface()->h, 640);
  EXPECT_GT(canvas->texture()->version(), version);
  EXPECT_EQ(canvas->texture()->alphaAt(100, 540), 255);
  EXPECT_EQ(canvas->texture()->alphaAt(120, 540), 0);
  EXPECT_GT(differingRows(bare.get(), shot().get()), 0);
}

TEST_F(RenderTextureTest, CaptureShowsTheSubtreeAsItIsWithoutHiddenNodes) {
  auto* layer = Layer::create();
  layer->setScale(0.5f);  // the layer's own scale applies: pivot at its centre (568, 320)
  auto* shown = Sprite::createWithTexture(quadrants(64, 64));
  shown->setPosition(568, 320);
  auto* hidden = Sprite::createWithTexture(solid(64, 64, {0, 255, 255, 255}));
  hidden->setPosition(668, 320);
  hidden->setVisible(false);
  layer->addChild(shown);
  layer->addChild(hidden);
  // The layer hangs under a moved parent: the parent's transform does not apply.
  auto* parent = Node::create();
  parent->setPosition(50, 50);
  parent->addChild(layer);

  auto* rt = RenderTexture::create(1136, 640);
  rt->begin(true, {0, 0, 0, 0});
  rt->visitNode(layer);
  rt->end();
  Texture* pic = rt->texture();
  // The 64-point sprite at half scale covers picture pixels 552..583 x 304..335.
  EXPECT_EQ(pic->alphaAt(560, 310), 255);
  EXPECT_EQ(pic->alphaAt(548, 310), 0);
  EXPECT_EQ(pic->alphaAt(618, 320), 0);  // where the hidden one would be
  // Top-left of the sprite is red (the picture's rows run top-down).
  auto* px = static_cast<const uint8_t*>(pic->surface()->pixels) +
             size_t(306) * size_t(pic->surface()->pitch) + 554 * 4;
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[1], 0);

  scene->addChild(backdrop({90, 90, 90, 255}));
  rt->setPosition(568, 320);
  rt->setScale(2);
  scene->addChild(rt);
  SurfacePtr s = shot();
  expectGolden("render_texture", s.get(), 0, 0);
}

TEST_F(RenderTextureTest, MetInsideItsOwnCaptureItAddsNothing) {
  auto* holder = Node::create();
  auto* rt = RenderTexture::create(64, 64);
  rt->clear(255, 0, 0, 255);
  rt->setPosition(40, 40);  // would overlap itself, shifted
  holder->addChild(rt);
  auto* dot = Sprite::createWithTexture(solid(4, 4, {0, 0, 255, 255}));
  dot->setPosition(2, 2);
  holder->addChild(dot);
  rt->renderNow(holder);
  Texture* pic = rt->texture();
  auto at = [&](int x, int y) {
    return static_cast<const uint8_t*>(pic->surface()->pixels) +
           size_t(y) * size_t(pic->surface()->pitch) + size_t(x) * 4;
  };
  EXPECT_EQ(at(60, 5)[0], 255);  // still red
  EXPECT_EQ(at(1, 62)[2], 255);  // the dot, lower-left
  EXPECT_EQ(at(1, 62)[0], 0);
}

TEST_F(RenderTextureTest, DrawsOverEarlierContentWithoutClearingAndClears) {
  auto* rt = RenderTexture::create(8, 8);
  auto* half = Sprite::createWithTexture(solid(8, 8, {0, 0, 255, 128}));
  half->setPosition(4, 4);
  rt->renderNow(half, true);
  EXPECT_NEAR(rt->texture()->alphaAt(3, 3), 128, 1);
  rt->renderNow(half);  // a second layer of 50 % gives 75 %
  EXPECT_NEAR(rt->texture()->alphaAt(3, 3), 192, 2);
  auto* px = static_cast<const uint8_t*>(rt->texture()->surface()->pixels);
  EXPECT_NEAR(px[2], 255, 2);  // still pure blue, straight alpha
  rt->clear(10, 20, 30, 40);
  EXPECT_EQ(rt->texture()->alphaAt(0, 0), 40);
  EXPECT_EQ(px[1], 20);
}

// Strokes of lone sprites turn only the pixels they cover to premultiplied alpha and back:
// the picture comes out exactly as when every capture turns the whole picture (drawing a node
// with children does), over a blank canvas and over one cleared to a partly clear colour.
TEST_F(RenderTextureTest, StrokesOfLoneSpritesGiveThePixelsOfTurningTheWholePicture) {
  Texture* soft = paintTexture(24, 24, "soft dab", [](int x, int y) {
    float r = std::hypot(float(x) - 11.5f, float(y) - 11.5f);
    return Color4B{200, uint8_t(40 + x * 8), uint8_t(250 - y * 9),
                   uint8_t(std::clamp((12.0f - r) * 40.0f, 0.0f, 255.0f))};
  });
  for (bool cleared : {false, true}) {
    SCOPED_TRACE(cleared ? "cleared to a partly clear colour" : "blank");
    auto* lone = RenderTexture::create(200, 120);
    auto* whole = RenderTexture::create(200, 120);
    if (cleared) lone->clear(30, 60, 90, 100), whole->clear(30, 60, 90, 100);
    for (int stroke = 0; stroke < 6; ++stroke) {
      lone->begin();
      whole->begin();
      for (int i = 0; i < 8; ++i) {
        auto* dab = Sprite::createWithTexture(soft);
        dab->setPosition(float(-6 + stroke * 37 + i * 5), float(10 + stroke * 19 + i * 3));
        dab->setRotation(float(stroke * 11));
        dab->setScale(0.6f + 0.2f * float(i % 3));
        dab->setColor({uint8_t(255 - stroke * 30), 255, uint8_t(90 + i * 20)});
        dab->setOpacity(uint8_t(120 + i * 16));
        if (stroke % 2) dab->setBlendFunc({BlendFunc::kOne, BlendFunc::kOneMinusSrcAlpha});
        lone->visitNode(dab);
        auto* holder = Node::create();
        holder->addChild(dab);
        whole->visitNode(holder);
        dab->removeFromParent();
      }
      if (stroke == 3) {
        ASSERT_TRUE(lone->saveToFile("lone.png"));
        ASSERT_TRUE(whole->saveToFile("whole.png"));
      }
      lone->end();
      whole->end();
      ASSERT_EQ(differingRows(lone->texture()->surface(), whole->texture()->surface()), 0)
          << "after stroke " << stroke;
    }
    Ptr<Texture> a(RenderTexture::loadSaved("lone.png")), b(RenderTexture::loadSaved("whole.png"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(differingRows(a->surface(), b->surface()), 0) << "saved mid-capture";
  }
}

TEST_F(RenderTextureTest, SavesPngWithAlphaAtomicallyAndReadsItBack) {
  auto* rt = RenderTexture::create(16, 16);
  auto* s = Sprite::createWithTexture(solid(8, 16, {10, 200, 30, 100}));
  s->setPosition(4, 8);
  rt->renderNow(s);
  ASSERT_TRUE(rt->saveToFile("drawing.png"));
  EXPECT_TRUE(fs::exists(dir / "drawing.png"));
  EXPECT_FALSE(fs::exists(dir / "drawing.png.part"));
  Ptr<Texture> back(RenderTexture::loadSaved("drawing.png"));
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->alphaAt(2, 2), 100, 1);
  EXPECT_EQ(back->alphaAt(12, 2), 0);
  auto* sprite = Sprite::createWithTexture(back.get());
  EXPECT_EQ(sprite->contentSize(), Size(16, 16));

  // Saving again replaces the file whole.
  rt->clear(0, 0, 0, 255);
  ASSERT_TRUE(rt->saveToFile("drawing.png"));
  EXPECT_EQ(Ptr<Texture>(RenderTexture::loadSaved("drawing.png"))->alphaAt(12, 2), 255);
}

TEST_F(RenderTextureTest, SaveReportsFailureAndLeavesNothingBehind) {
  auto* rt = RenderTexture::create(4, 4);
  // A directory that cannot exist: its parent is a regular file (root can write anywhere else).
  std::ofstream(dir / "plain").put('x');
  Director::get().files().setWritableDir((dir / "plain" / "sub").string());
  EXPECT_FALSE(rt->saveToFile("x.png"));
  // The target name taken by a directory: the rename fails, no temporary file stays.
  Director::get().files().setWritableDir(dir.string());
  fs::create_directories(dir / "taken.png" / "inside");
  EXPECT_FALSE(rt->saveToFile("taken.png"));
  EXPECT_FALSE(fs::exists(dir / "taken.png.part"));
}

// --- Transitions ----------------------------------------------------------------------------

class TransitionTest : public RenderTest {
 protected:
  Scene* coloured(Rgba c) {
    auto* s = Scene::create();
    s->addChild(backdrop(c));
    return s;
  }
  // Starts a hand-over from a red scene to a blue one and advances it to fraction p.
  SurfacePtr at(TransitionKind kind, float p) {
    scene->addChild(backdrop({255, 0, 0, 255}));
    Director::get().replaceScene(coloured({0, 0, 255, 255}), kind, 1.0f);
    frames(1);  // the transition starts
    auto* tr = dynamic_cast<TransitionScene*>(Director::get().runningScene());
    EXPECT_NE(tr, nullptr);
    if (!tr) return nullptr;
    Director::get().step(double(p - tr->progress()) * tr->duration());
    EXPECT_NEAR(tr->progress(), p, 1e-4);
    EXPECT_TRUE(Director::get().inTransition());
    return shot();
  }
};

TEST_F(TransitionTest, CrossFadeHalfWay) {
  SurfacePtr s = at(TransitionKind::CrossFade, 0.5f);
  ASSERT_TRUE(s);
  expectPixel(s.get(), kW / 2, kH / 2, {128, 0, 127, 255}, 3);
  expectGolden("crossfade_half", s.get(), 3, 0.001);
}

// Draws its children into a layer and that picture back at one opacity, upright one to one or
// turned, from the straight picture or from the one kept premultiplied.
class LayerProbe : public Node {
 public:
  bool premultiplied = false, turned = false;
  uint8_t opacity = 255;
  void visit(DrawContext& ctx, const Affine& parentWorld) override {
    ctx.pushLayer();
    Node::visit(ctx, parentWorld);
    Texture* pic = premultiplied ? ctx.popLayerPremultiplied() : ctx.popLayer();
    Size cs = ctx.canvasSize();
    const float c = std::cos(0.3f), s = std::sin(0.3f);
    Affine world = turned ? Affine{c, s, -s, c, 200, -100} : Affine::identity();
    ctx.drawQuad(pic, world, {0, 0}, {cs.width, cs.height}, {}, {255, 255, 255, opacity},
                 BlendFunc::normal());
  }
};

// A layer kept premultiplied (a cross-fade's outgoing scene) draws exactly the pixels its
// straight picture would, partly clear pixels included, at every opacity, upright or turned.
TEST_F(TransitionTest, PremultipliedLayersDrawAsTheirStraightPictures) {
  scene->addChild(backdrop({30, 160, 90, 255}));
  auto* probe = make<LayerProbe>();
  scene->addChild(probe);
  for (int i = 0; i < 6; ++i) {
    auto* d = Sprite::createWithTexture(disc(40 + 10 * i));
    d->setPosition(150.0f + 170.0f * float(i), 200.0f + 40.0f * float(i % 3));
    d->setOpacity(uint8_t(90 + 30 * i));
    d->setColor({uint8_t(40 * i), 200, uint8_t(250 - 40 * i)});
    probe->addChild(d);
  }
  auto* shade = Sprite::createWithTexture(solid(8, 8, {0, 0, 60, 100}));
  shade->setScale(40);
  shade->setPosition(700, 400);
  probe->addChild(shade);
  for (bool turned : {false, true})
    for (uint8_t opacity : {255, 200, 77, 0}) {
      probe->turned = turned;
      probe->opacity = opacity;
      probe->premultiplied = false;
      SurfacePtr straight = shot();
      probe->premultiplied = true;
      SurfacePtr kept = shot();
      ASSERT_TRUE(straight && kept);
      EXPECT_EQ(differingRows(straight.get(), kept.get()), 0)
          << "rows differ, opacity " << int(opacity) << (turned ? ", turned" : "");
    }
}

// A layer used frame after frame shows only what this frame drew into it: what an earlier
// frame drew is cleared, whether or not an opaque picture covered it in between.
TEST_F(TransitionTest, ReusedLayersShowOnlyThisFramesDrawing) {
  scene->addChild(backdrop({30, 160, 90, 255}));
  auto* probe = make<LayerProbe>();
  probe->opacity = 180;
  scene->addChild(probe);
  auto* wide = Sprite::createWithTexture(solid(8, 8, {200, 40, 40, 255}));
  wide->setScale(kDesignWidth / 8, kDesignHeight / 8);
  wide->setPosition(kDesignWidth / 2, kDesignHeight / 2);
  auto* left = Sprite::createWithTexture(disc(60));
  left->setPosition(200, 300);
  auto* right = Sprite::createWithTexture(disc(30));
  right->setPosition(900, 300);
  // What the layer holds, frame by frame; the last one is compared with a fresh renderer.
  const Ptr<Node> keep[] = {Ptr<Node>(wide), Ptr<Node>(left), Ptr<Node>(right)};
  const std::vector<std::vector<Node*>> frames = {{left}, {wide}, {right}, {left, right}, {}};
  for (const auto& shown : frames) {
    probe->removeAllChildren();
    for (Node* n : shown) probe->addChild(n);
    SurfacePtr reused = shot();
    auto fresh = Renderer::createHeadless(kW, kH);
    ASSERT_NE(fresh, nullptr);
    fresh->renderFrame();
    SurfacePtr clean(fresh->readPixels());
    ASSERT_TRUE(reused && clean);
    EXPECT_EQ(differingRows(reused.get(), clean.get()), 0) << shown.size() << " nodes";
  }
}

// Covers the canvas in one colour, as a fade through black does.
class CanvasFill : public Node {
 public:
  Color4B colour;
  void visit(DrawContext& ctx, const Affine&) override { ctx.fillCanvas(colour); }
};

// A colour over the whole canvas blends every pixel exactly as the normal blend of a tinted
// texel: r * a / 255 + d * (255 - a) / 255 per channel, a + d * (255 - a) / 255 for alpha.
TEST_F(TransitionTest, CanvasFillsBlendEveryPixelExactly) {
  // Every channel value under the fill: a picture whose bytes run through 0..255.
  Texture* ramp = paintTexture(256, 64, "ramp", [](int x, int y) {
    return Color4B{uint8_t(x), uint8_t(255 - x), uint8_t((x + 4 * y) % 256), 255};
  });
  auto* under = Sprite::createWithTexture(ramp);
  under->setScale(kDesignWidth / 256, kDesignHeight / 64);
  under->setPosition(kDesignWidth / 2, kDesignHeight / 2);
  scene->addChild(under);
  SurfacePtr before = shot();
  auto* fill = make<CanvasFill>();
  scene->addChild(fill);
  const Color4B colours[] = {{0, 0, 0, 153}, {0, 0, 0, 1}, {200, 100, 50, 77}, {9, 250, 128, 255}};
  for (Color4B c : colours) {
    fill->colour = c;
    SurfacePtr after = shot();
    ASSERT_TRUE(before && after);
    long wrong = 0;
    const unsigned inv = 255u - c.a;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const uint8_t* b = static_cast<uint8_t*>(before->pixels) + y * before->pitch + x * 4;
        const uint8_t* g = static_cast<uint8_t*>(after->pixels) + y * after->pitch + x * 4;
        const unsigned want[4] = {c.r * c.a / 255u + b[0] * inv / 255u,
                                  c.g * c.a / 255u + b[1] * inv / 255u,
                                  c.b * c.a / 255u + b[2] * inv / 255u, c.a + b[3] * inv / 255u};
        for (int ch = 0; ch < 4; ++ch) wrong += g[ch] != want[ch];
      }
    EXPECT_EQ(wrong, 0) << "colour " << int(c.r) << "," << int(c.g) << "," << int(c.b) << ","
                        << int(c.a);
  }
}

TEST_F(TransitionTest, FadeThroughBlackShowsOneSceneAtATime) {
  struct Case {
    float p;
    Rgba want;
  };
  const Case cases[] = {{0.25f, {128, 0, 0, 255}}, {0.75f, {0, 0, 128, 255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    Director::reset();
    scene = Scene::create();
    Director::get().runWithScene(scene);
    SurfacePtr s = at(TransitionKind::FadeBlack, c.p);
    ASSERT_TRUE(s);
    expectPixel(s.get(), kW / 2, kH / 2, c.want, 6);
  }
}

TEST_F(TransitionTest, TiledFadeSweepsFromBottomLeftToTopRight) {
  SurfacePtr s = at(TransitionKind::TiledFadeBLtoTR, 0.5f);
  ASSERT_TRUE(s);
  expectPixel(s.get(), 2, kH - 3, {0, 0, 255, 255});  // bottom-left: the new scene
  expectPixel(s.get(), kW - 3, 2, {255, 0, 0, 255});  // top-right: still the old one
}

}  // namespace
}  // namespace eng

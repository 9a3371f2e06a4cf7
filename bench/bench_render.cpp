// Frame cost of drawing on the headless software renderer at 1136 x 640:
//  - a typical stage: a full-screen background, 100 transformed sprites, a waves grid and two
//    particle systems of 200 particles (median and p99 per frame, heap allocations per frame in
//    steady state);
//  - the exit popup's three stacked full-screen shades over the background;
//  - a scene hand-over part way (cross-fade and tiled fade);
//  - sprite throughput: moving, rotating, alpha-blended 64 x 64 sprites, and the largest count
//    that still fits a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/paint.h"
#include "engine/core/sprite.h"
#include "engine/render/clipping_node.h"
#include "engine/render/node_grid.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

#include "alloc_counter.h"
#include "bench_support.h"

namespace {

using namespace eng;
using Clock = std::chrono::steady_clock;

Texture* gradient(int w, int h) {
  return paintTexture(w, h, "background", [=](int x, int y) {
    return Color4B{uint8_t(x * 255 / w), uint8_t(y * 255 / h), 160, 255};
  });
}

// A 64 x 64 soft-edged ball: every edge pixel blends.
Texture* ball() {
  return paintTexture(64, 64, "ball", [](int x, int y) {
    float r = std::hypot(float(x) - 31.5f, float(y) - 31.5f);
    float a = std::clamp((32.0f - r) / 6.0f, 0.0f, 1.0f);
    return Color4B{250, uint8_t(120 + x), uint8_t(60 + y), uint8_t(a * 255)};
  });
}

struct Stage {
  std::unique_ptr<Renderer> renderer;
  Scene* scene = nullptr;
  std::vector<Sprite*> movers;
};

// With a window the stage draws through the window's GPU renderer (no vsync), else headless.
Stage makeStage(int sprites, bool typical, SDL_Window* window = nullptr) {
  Director::reset();
  Stage st;
  st.renderer = window ? Renderer::createForWindow(window, false)
                       : Renderer::createHeadless(int(kDesignWidth), int(kDesignHeight));
  // Every pixel of every frame: these measure drawing itself, whatever changed (the self-play
  // benchmark measures frames as the game draws them, only where they changed).
  if (st.renderer) st.renderer->setRedrawChangesOnly(false);
  st.scene = Scene::create();
  Director::get().runWithScene(st.scene);
  auto* bg = Sprite::createWithTexture(gradient(1136, 640));
  bg->setPosition(568, 320);
  st.scene->addChild(bg);
  Texture* b = ball();
  Node* parent = st.scene;
  if (typical) {
    auto* grid = NodeGrid::create();
    st.scene->addChild(grid);
    auto* flag = Sprite::createWithTexture(b);
    flag->setScale(4);
    flag->setPosition(900, 400);
    grid->addChild(flag);
    grid->runAction(act::forever(act::waves(2.0f, 30, 30, 5, 5, true, true)));
  }
  for (int i = 0; i < sprites; ++i) {
    auto* s = Sprite::createWithTexture(b);
    s->setPosition(float((i * 97) % 1136), float((i * 57) % 640));
    s->setScale(0.75f + float(i % 5) * 0.1f);
    s->setOpacity(uint8_t(150 + i % 100));
    parent->addChild(s);
    st.movers.push_back(s);
  }
  if (typical) {
    bench::addFountainAndSwirl(st.scene, bench::dotTexture(), 0);
    for (int i = 0; i < 180; ++i) Director::get().step(1.0 / 60.0);  // pools full
  }
  AutoreleasePool::drain();
  return st;
}

// One frame: every sprite moves and turns, the clock advances, the frame is drawn.
void frame(Stage& st, int n) {
  for (size_t i = 0; i < st.movers.size(); ++i) {
    Sprite* s = st.movers[i];
    float t = float(n) * 0.02f + float(i);
    s->setPosition(568 + 500 * std::sin(t * 0.7f), 320 + 280 * std::cos(t * 0.9f));
    s->setRotation(float(n * 3 + int(i)));
  }
  Director::get().step(1.0 / 60.0);
  st.renderer->renderFrame();
}

void reportPercentiles(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
}

// Times one frame per iteration, the frames numbered on from n, and reports the percentiles.
template <class OneFrame>
void timeFrames(benchmark::State& state, int n, OneFrame&& oneFrame) {
  std::vector<double> ms;
  ms.reserve(100000);
  for (auto _ : state) {
    auto t0 = Clock::now();
    oneFrame(n++);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  reportPercentiles(state, ms);
}

void BM_TypicalStage(benchmark::State& state) {
  Stage st = makeStage(100, true);
  for (int i = 0; i < 30; ++i) frame(st, i);  // warm up: pictures uploaded, buffers grown
  std::vector<double> ms;
  ms.reserve(100000);
  int n = 30;
  uint64_t allocs0 = gAllocations.load();
  for (auto _ : state) {
    auto t0 = Clock::now();
    frame(st, n++);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  state.counters["allocs_per_frame"] =
      double(gAllocations.load() - allocs0) / double(std::max<int64_t>(1, state.iterations()));
  reportPercentiles(state, ms);
  st = Stage{};
  Director::reset();
}
BENCHMARK(BM_TypicalStage)->Unit(benchmark::kMillisecond);

// A disc of the given size: the colouring picture's stencil and the brush's dab.
Texture* disc(int size, const char* name) {
  return paintTexture(size, size, name, [=](int x, int y) {
    float r = std::hypot(float(x) - float(size) / 2, float(y) - float(size) / 2);
    return Color4B{255, 255, 255, uint8_t(r < float(size) / 2 ? 255 : 0)};
  });
}

// The heaviest moment of the play activity's painting: a fast stroke, 100 points between two
// frames, drawn as 100 fresh dabs into the full-canvas picture, which shows clipped to the
// colouring picture under its outline, over a full background and 20 moving sprites (the
// playroom's own).
void BM_PaintingStroke(benchmark::State& state) {
  Stage st = makeStage(20, false);
  Texture* shape = disc(420, "picture");
  Ptr<Texture> dabPicture = disc(52, "dab");
  auto* picture = Sprite::createWithTexture(shape);
  picture->setPosition(568, 287);
  st.scene->addChild(picture);
  auto* clip = ClippingNode::create(picture);
  st.scene->addChild(clip);
  auto* canvas = RenderTexture::create(1136, 640);
  canvas->setPosition(568, 320);
  clip->addChild(canvas);
  auto* outline = Sprite::createWithTexture(ball());
  outline->setScale(6.5f);
  outline->setPosition(568, 287);
  st.scene->addChild(outline);
  AutoreleasePool::drain();

  std::vector<Ptr<Sprite>> dabs;
  auto strokeFrame = [&](int n) {
    Vec2 c{568 + 200 * std::sin(float(n) * 0.3f), 287 + 150 * std::cos(float(n) * 0.2f)};
    Vec2 p = c + Vec2{100, 0};
    dabs.clear();
    for (int i = 0; i < 100; ++i) {
      Sprite* dab = Sprite::createWithTexture(dabPicture.get());
      dab->setColor({220, 20, 60});
      dabs.emplace_back(dab);
    }
    canvas->begin();
    for (int i = 0; i < 100; ++i) {
      dabs[size_t(i)]->setPosition(c + (p - c) * (float(i) / 100.0f));
      canvas->visitNode(dabs[size_t(i)].get());
    }
    canvas->end();
    frame(st, n);
  };
  for (int i = 0; i < 30; ++i) strokeFrame(i);
  timeFrames(state, 30, strokeFrame);
  dabs.clear();
  st = Stage{};
  Director::reset();
}
BENCHMARK(BM_PaintingStroke)->Unit(benchmark::kMillisecond);

// The main menu's exit popup: the stage under three stacked full-screen 60 % black shades.
void BM_ThreeStackedShades(benchmark::State& state) {
  Stage st = makeStage(0, false);
  Texture* shade = paintTexture(16, 16, "shade", [](int, int) { return Color4B{0, 0, 0, 153}; });
  for (int i = 0; i < 3; ++i) {
    auto* s = Sprite::createWithTexture(shade);
    s->setScale(1136.0f / 16, 640.0f / 16);
    s->setPosition(568, 320);
    st.scene->addChild(s);
  }
  for (int i = 0; i < 5; ++i) frame(st, i);
  timeFrames(state, 5, [&](int i) { frame(st, i); });
  st = Stage{};
  Director::reset();
}
BENCHMARK(BM_ThreeStackedShades)->Unit(benchmark::kMillisecond);

// A scene hand-over drawn part way: the incoming stage under the outgoing one fading away (or
// shrinking in tiles), each with a full background and 20 moving sprites.
void BM_HandOver(benchmark::State& state) {
  Stage st = makeStage(20, false);
  Scene* next = Scene::create();
  auto* bg = Sprite::createWithTexture(gradient(1136, 640));
  bg->setPosition(568, 320);
  next->addChild(bg);
  Texture* b = ball();
  for (int i = 0; i < 20; ++i) {
    auto* s = Sprite::createWithTexture(b);
    s->setPosition(float((i * 131) % 1136), float((i * 71) % 640));
    next->addChild(s);
    st.movers.push_back(s);
  }
  // Long enough that the measured frames all lie in its first quarter.
  Director::get().replaceScene(next, TransitionKind(state.range(0)), 600);
  for (int i = 0; i < 5; ++i) frame(st, i);
  timeFrames(state, 5, [&](int i) { frame(st, i); });
  st = Stage{};
  Director::reset();
}
BENCHMARK(BM_HandOver)
    ->ArgName("kind")
    ->Arg(int(TransitionKind::CrossFade))
    ->Arg(int(TransitionKind::TiledFadeBLtoTR))
    ->Unit(benchmark::kMillisecond);

void BM_SpriteThroughput(benchmark::State& state) {
  Stage st = makeStage(int(state.range(0)), false);
  for (int i = 0; i < 5; ++i) frame(st, i);
  timeFrames(state, 5, [&](int i) { frame(st, i); });
  st = Stage{};
  Director::reset();
}
BENCHMARK(BM_SpriteThroughput)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);

// Median frame time with `count` sprites.
double medianFrameMs(int count, SDL_Window* window) {
  Stage st = makeStage(count, false, window);
  for (int i = 0; i < 5; ++i) frame(st, i);
  std::vector<double> ms;
  for (int i = 0; i < 40; ++i) {
    auto t0 = Clock::now();
    frame(st, 5 + i);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  st = Stage{};
  Director::reset();
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// The largest sprite count whose median frame fits 16.7 ms (doubling, then bisecting).
void findSpriteBudget(const char* label, SDL_Window* window) {
  int lo = 0, hi = 64;
  while (hi < 200000 && medianFrameMs(hi, window) <= 16.7) {
    lo = hi;
    hi *= 2;
  }
  while (hi - lo > std::max(8, lo / 50)) {
    int mid = (lo + hi) / 2;
    (medianFrameMs(mid, window) <= 16.7 ? lo : hi) = mid;
  }
  std::printf("%s, 1136x640: largest sprite count within 16.7 ms: %d\n", label, lo);
}

// The same search through a real window's GPU renderer, when there is a display to open one on.
void findGpuSpriteBudget() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  SDL_Window* window = nullptr;
  if (driver != "dummy" && driver != "offscreen")
    window =
        SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1136, 640, 0);
  if (!window) {
    std::printf("GPU renderer: no display to open a window on; skipped\n");
  } else {
    auto probe = Renderer::createForWindow(window, false);
    SDL_RendererInfo info{};
    if (probe && SDL_GetRendererInfo(probe->sdl(), &info) == 0 &&
        (info.flags & SDL_RENDERER_ACCELERATED)) {
      probe.reset();
      findSpriteBudget((std::string("GPU renderer (") + info.name + ")").c_str(), window);
    } else {
      std::printf("GPU renderer: the window has no accelerated renderer; skipped\n");
    }
    probe.reset();
    SDL_DestroyWindow(window);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!std::getenv("BISCUIT_BENCH_SKIP_BUDGET")) {
    findSpriteBudget("software renderer", nullptr);
    findGpuSpriteBudget();
  }
  return 0;
}

// Particle cost: two systems of 200 live particles each (a fountain under gravity and a swirl
// around its emitter) updated and drawn every frame. Reports the update cost per frame and heap
// allocations per frame in steady state (goal: 0), counted by replacing global new/delete. The
// draw goes to a sink that only reads the vertices, so only the particle code is measured; the
// last benchmark draws through the headless software renderer at 1136 x 640 as a whole frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/director.h"
#include "engine/render/draw_context.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"

#include "alloc_counter.h"

namespace {

using namespace eng;
constexpr float kFrame = 1.0f / 60.0f;

// Reads every vertex, like a renderer would, without drawing.
class SinkContext : public DrawContext {
 public:
  float sum = 0;
  void drawTriangles(Texture*, const Vertex* v, int nv, const int*, int, BlendFunc) override {
    for (int i = 0; i < nv; ++i) sum += v[i].x + v[i].y;
  }
  Size canvasSize() const override { return {kDesignWidth, kDesignHeight}; }
  void pushLayer() override {}
  Texture* popLayer() override { return nullptr; }
};

// An 8 x 8 white dot.
Texture* dotTexture() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  return make<Texture>(s, "dot");
}

ParticleConfig baseConfig() {
  ParticleConfig c;
  c.valid = true;
  c.maxParticles = 200;
  c.life = 2;
  c.lifeVar = 0.5f;
  c.emissionRate = 200;  // keeps the pool full
  c.startSize = 12;
  c.startSizeVar = 4;
  c.endSize = 2;
  c.startSpinVar = 180;
  c.endSpinVar = 180;
  c.startColor = {1, 0.8f, 0.2f, 1};
  c.startColorVar = {0, 0.2f, 0.2f, 0};
  c.endColor = {1, 0.2f, 0.1f, 0};
  c.blend = BlendFunc::additive();
  return c;
}

// Two full systems in a running scene; a few seconds in, so the pools are full.
Scene* buildScene(Texture* dot) {
  Director::reset();
  Scene* scene = Scene::create();
  Director::get().runWithScene(scene);
  ParticleConfig fountain = baseConfig();
  fountain.angle = 90;
  fountain.angleVar = 20;
  fountain.speed = 200;
  fountain.speedVar = 40;
  fountain.gravity = {0, -150};
  fountain.radialAccelVar = 20;
  fountain.tangentialAccelVar = 20;
  ParticleConfig swirl = baseConfig();
  swirl.mode = EmitterMode::Radius;
  swirl.angleVar = 180;
  swirl.startRadius = 120;
  swirl.startRadiusVar = 20;
  swirl.rotatePerSecond = 90;
  swirl.rotatePerSecondVar = 30;
  auto* a = ParticleSystem::createWithConfig(fountain, dot);
  a->setPosition(300, 200);
  scene->addChild(a);
  auto* b = ParticleSystem::createWithConfig(swirl, dot);
  b->setPosition(800, 320);
  b->setScale(1.2f);
  scene->addChild(b);
  for (int i = 0; i < 180; ++i) Director::get().step(kFrame);
  return scene;
}

void reportAllocs(benchmark::State& state, uint64_t allocs) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(allocs) / double(state.iterations()));
}

// The per-frame update of both systems (what the scheduler calls).
void BM_TwoSystemsUpdate(benchmark::State& state) {
  Ptr<Texture> dot(dotTexture());
  Scene* scene = buildScene(dot.get());
  uint64_t allocs = 0;
  for (auto _ : state) {
    uint64_t before = gAllocations.load(std::memory_order_relaxed);
    for (auto& child : scene->children()) child->update(kFrame);
    allocs += gAllocations.load(std::memory_order_relaxed) - before;
  }
  reportAllocs(state, allocs);
  Director::reset();
}
BENCHMARK(BM_TwoSystemsUpdate);

// Update and vertex building of both systems, into the sink.
void BM_TwoSystemsUpdateAndDraw(benchmark::State& state) {
  Ptr<Texture> dot(dotTexture());
  Scene* scene = buildScene(dot.get());
  SinkContext sink;
  uint64_t allocs = 0;
  for (auto _ : state) {
    uint64_t before = gAllocations.load(std::memory_order_relaxed);
    Director::get().step(kFrame);
    scene->visit(sink, Affine::identity());
    allocs += gAllocations.load(std::memory_order_relaxed) - before;
  }
  benchmark::DoNotOptimize(sink.sum);
  reportAllocs(state, allocs);
  Director::reset();
}
BENCHMARK(BM_TwoSystemsUpdateAndDraw);

// A whole frame through the headless software renderer.
void BM_TwoSystemsSoftwareFrame(benchmark::State& state) {
  auto renderer = Renderer::createHeadless(int(kDesignWidth), int(kDesignHeight));
  if (!renderer) {
    state.SkipWithError("no headless renderer");
    return;
  }
  Ptr<Texture> dot(dotTexture());
  Scene* scene = buildScene(dot.get());
  for (int i = 0; i < 5; ++i) {  // warm up the renderer's own buffers
    renderer->beginFrame();
    scene->visit(*renderer, Affine::identity());
    renderer->endFrame(false);
  }
  uint64_t allocs = 0;
  for (auto _ : state) {
    uint64_t before = gAllocations.load(std::memory_order_relaxed);
    Director::get().step(kFrame);
    renderer->beginFrame();
    scene->visit(*renderer, Affine::identity());
    renderer->endFrame(false);
    allocs += gAllocations.load(std::memory_order_relaxed) - before;
  }
  reportAllocs(state, allocs);
  Director::reset();
}
BENCHMARK(BM_TwoSystemsSoftwareFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Particle cost: two systems of 200 live particles each (a fountain under gravity and a swirl
// around its emitter) updated and drawn every frame. Reports the update cost per frame and heap
// allocations per frame in steady state (goal: 0), counted by replacing global new/delete. The
// draw goes to a sink that only reads the vertices, so only the particle code is measured; the
// last benchmark draws through the headless software renderer at 1136 x 640 as a whole frame.
#include <benchmark/benchmark.h>

#include <atomic>

#include "engine/core/director.h"
#include "engine/render/draw_context.h"
#include "engine/render/renderer.h"

#include "alloc_counter.h"
#include "bench_support.h"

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

// Two full systems in a running scene; a few seconds in, so the pools are full.
Scene* buildScene(Texture* dot) {
  Director::reset();
  Scene* scene = Scene::create();
  Director::get().runWithScene(scene);
  bench::addFountainAndSwirl(scene, dot, 20);
  for (int i = 0; i < 180; ++i) Director::get().step(kFrame);
  return scene;
}

void reportAllocs(benchmark::State& state, uint64_t allocs) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(allocs) / double(state.iterations()));
}

// The per-frame update of both systems (what the scheduler calls).
void BM_TwoSystemsUpdate(benchmark::State& state) {
  Ptr<Texture> dot(bench::dotTexture());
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
  Ptr<Texture> dot(bench::dotTexture());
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
  Ptr<Texture> dot(bench::dotTexture());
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

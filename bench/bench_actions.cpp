// Action stepping cost: 10 000 nodes each running an endless pulse (scale to 0.85 in 0.2 s, back
// to 1 in 0.2 s). Reports action updates per millisecond (goal: at least 20 000) and heap
// allocations per frame in steady state (goal: 0), counted by replacing global new/delete.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

#include "engine/actions/actions.h"
#include "engine/core/director.h"

#include "alloc_counter.h"

namespace {

constexpr int kNodes = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// A running scene whose nodes all pulse; a few frames in, so every vector has its capacity.
void buildPulsingScene() {
  using namespace eng;
  Director::reset();
  Scene* scene = Scene::create();
  Director::get().runWithScene(scene);
  for (int i = 0; i < kNodes; ++i) {
    Node* n = Node::create();
    n->setPosition(float(i % 1136), float(i % 640));
    scene->addChild(n);
    n->runAction(act::forever(act::seq({act::scaleTo(0.2f, 0.85f), act::scaleTo(0.2f, 1.0f)})));
  }
  for (int i = 0; i < 30; ++i) Director::get().step(kFrame);
}

// Runs `frame` once per benchmark iteration over the pulsing scene and reports action updates per
// millisecond and heap allocations per frame.
template <class F>
void measurePulse(benchmark::State& state, F frame) {
  buildPulsingScene();
  auto& actions = eng::Director::get().actions();
  uint64_t updatesBefore = actions.updates();
  uint64_t allocs = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    uint64_t before = gAllocations.load(std::memory_order_relaxed);
    frame();
    allocs += gAllocations.load(std::memory_order_relaxed) - before;
  }
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  double frames = double(state.iterations());
  double updates = double(actions.updates() - updatesBefore);
  state.counters["updates_per_ms"] = updates / ms;
  state.counters["allocs_per_frame"] = double(allocs) / frames;
}

// The action manager alone, as the director calls it once per frame.
void BM_PulseActionUpdate(benchmark::State& state) {
  measurePulse(state, [] { eng::Director::get().actions().update(kFrame); });
  state.counters["actions"] = double(kNodes);
  eng::Director::reset();
}
BENCHMARK(BM_PulseActionUpdate)->Unit(benchmark::kMicrosecond);

// A whole director frame over the same scene (actions, timers, audio, scene changes, pool).
void BM_PulseDirectorStep(benchmark::State& state) {
  measurePulse(state, [] { eng::Director::get().step(kFrame); });
  eng::Director::reset();
}
BENCHMARK(BM_PulseDirectorStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// One touch dispatched through 500 listeners, and the allocations it makes.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/core/director.h"

using namespace eng;

static void BM_TouchThrough500Listeners(benchmark::State& state) {
  Director::reset();
  auto* scene = Scene::create();
  Director::get().runWithScene(scene);
  int heard = 0;
  for (int i = 0; i < 500; ++i) {
    auto* n = Node::create();
    // The second argument cycles from -3 to 3 (i = 0 gives -3, i = 6 gives 3, i = 7 gives -3
    // again), so it does not follow the order of adding.
    scene->addChild(n, i % 7 - 3);
    auto* l = TouchListener::create();
    l->onBegan = [&heard](Touch*) {
      ++heard;
      return false;
    };
    Director::get().events().add(l, n);
  }
  Director::get().step(0);
  // The first touch builds the listener order; the ones after it reuse it.
  Director::get().events().touchDown(0, {100, 100});
  Director::get().events().touchUp(0, {100, 100});
  // Read only after the warm-up touch, so allocations from the setup above stay out of the count.
  const uint64_t before = gAllocations.load();
  for (auto _ : state) {
    Director::get().events().touchDown(0, {100, 100});
    Director::get().events().touchUp(0, {100, 100});
  }
  // One touch is a down and up pair: 500 allocations over 1000 iterations report 0.5. The max
  // keeps the divisor above zero.
  state.counters["allocs_per_touch"] =
      double(gAllocations.load() - before) / double(std::max<int64_t>(1, state.iterations()));
  benchmark::DoNotOptimize(heard);
  state.SetItemsProcessed(state.iterations());
  Director::reset();
}
BENCHMARK(BM_TouchThrough500Listeners);

BENCHMARK_MAIN();

// Shared fixture for engine tests: a fresh director with a running scene on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/core/node.h"

namespace eng::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::reset();
    scene = Scene::create();
    Director::get().runWithScene(scene);
  }
  void TearDown() override { Director::reset(); }
  // Advances the clock by n frames of 1/60 s.
  void frames(int n) {
    for (int i = 0; i < n; ++i) Director::get().step(1.0 / 60.0);
  }
  void seconds(double s) { frames(int(s * 60.0 + 0.5)); }
  EventDispatcher& events() { return Director::get().events(); }
  Scene* scene = nullptr;
};

}  // namespace eng::test

// The level order: which activity scene each level index builds, and how it is entered.
#pragma once

#include <array>

#include "engine/core/director.h"

// One entry of the level order.
struct LevelEntry {
  const char* sceneName;
  eng::Scene* (*create)();
  eng::TransitionKind transition;
  float duration;
};

constexpr int kLevelCount = 8;

// The entries for level indices 0 to 7.
const std::array<LevelEntry, kLevelCount>& levelOrder();
// Replaces the running scene with the activity of index; an index outside 0..7 builds nothing.
void enterLevel(int index);
// Replaces the running scene with level select through the given transition.
void enterLevelSelect(eng::TransitionKind kind, float duration);

// The kitchen played as a child would: choose a bowl, feed a treat, pour a food and feed three
// spoonfuls, bake a cake in the cake corner and feed it, and let the puppy drink a juice.
#pragma once

#include "app/play_script.h"

// The steps of the kitchen in order: 1 bowl, 2 treat, 3 food, 4 spoonfuls, 5 cake corner up to
// the whisk, 6 whisk, 7 batter onto the tray, 8 oven and baking, 9 cake set down, 10 cake fed,
// 11 juice, then waiting for the done button.
constexpr int kFeedingDoneStep = 12;

// Completes the kitchen through touches only, waiting on what the screen shows. Starts once the
// scene is entering or shown; returns true once the HUD reveals the done button (the caller
// presses it), false when it got stuck (the context's last note says where).
bool playFeeding(PlayContext& ctx);
// Plays the steps first to last (inclusive) of a kitchen that has reached step first.
bool playFeedingSteps(PlayContext& ctx, int first, int last);
bool playFeedingStep(PlayContext& ctx, int step);

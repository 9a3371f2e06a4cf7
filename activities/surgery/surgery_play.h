// The surgery played as a child would: follow the arrow to a tool, take it to where the arrow
// points on the puppy, let go; then put the bone pieces onto the skeleton.
#pragma once

#include "app/play_script.h"

// The steps of the surgery in order: 1 medicine, 2 mask, 3 injection, 4 towel, 5 first eye,
// 6 second eye, 7 X-ray scan, 8 bone puzzle, then waiting for the done button.
constexpr int kSurgeryDoneStep = 9;

// Completes the surgery through touches only, waiting on what the screen shows (the arrow, the
// tools' pictures, the done badges, the done button). Starts once the surgery is entering or
// shown; returns true once the HUD reveals the done button (the caller presses it), false when
// it got stuck (the context's last note says where).
bool playSurgery(PlayContext& ctx);
// Plays the steps first to last (inclusive) of a surgery that has reached step first.
bool playSurgerySteps(PlayContext& ctx, int first, int last);
bool playSurgeryStep(PlayContext& ctx, int step);

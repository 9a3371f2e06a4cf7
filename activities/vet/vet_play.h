// The vet check-up played as a child would: each tool taken from the column and carried to
// where the arrow points, the nails clipped in their popup, bandages and a medicine taken from
// their panels, until the done button shows.
#pragma once

#include "app/play_script.h"

// The steps of the check-up in order: 1 tweezers, 2 towel, 3 eye dropper, 4 paw scanner,
// 5 nails, 6 spray, 7 bandages, 8 thermometer, 9 stethoscope, 10 medicine, 11 syringe, then
// waiting for the done button.
constexpr int kVetDoneStep = 12;

// Completes the check-up through touches only, waiting on what the screen shows. Starts once
// the scene is entering or shown; returns true once the HUD reveals the done button (the caller
// presses it), false when it got stuck (the context's last note says where).
bool playCare(PlayContext& ctx);
// Plays the steps first to last (inclusive) of a check-up that has reached step first.
bool playVetSteps(PlayContext& ctx, int first, int last);
bool playVetStep(PlayContext& ctx, int step);

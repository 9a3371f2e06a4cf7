// The dog house played as a child would: press a tool, carry the rubbish to the bin, hold the
// water pipe and the towel where the arrow points, put the repair tool on the marked spots, then
// pick a decoration from each list and confirm it, until the done button shows.
#pragma once

#include "app/play_script.h"

// The steps in order: 1 rubbish, 2 wash, 3 wipe, 4 repair, 5 to 8 the four decoration lists,
// then waiting for the done button.
constexpr int kDogHouseDoneStep = 9;

// Completes the dog house through touches only, waiting on what the screen shows (the tools'
// pictures, the arrow, the ticks on the buttons, the done button). Returns true once the HUD
// reveals the done button (the caller presses it), false when it got stuck (the context's last
// note says where).
bool playDogHouse(PlayContext& ctx);
// Plays the steps first to last (inclusive) of a dog house that has reached step first.
bool playDogHouseSteps(PlayContext& ctx, int first, int last);

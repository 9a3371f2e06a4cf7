// The bath played as a child would: press a tool, rub it over the puppy, let go; pop the germs,
// pick a toy, pour the shampoo, lift the puppy out, towel and dry it, until the done button shows.
#pragma once

#include "app/play_script.h"

// The steps of the bath in order: 1 soap, 2 sponge, 3 first rinse, 4 germs, 5 toys, 6 shampoo,
// 7 second rinse, 8 out of the tub, 9 towel, 10 dryer, then waiting for the done button.
constexpr int kBathDoneStep = 11;

// Completes the bath through touches only, waiting on what the screen shows (pictures, the done
// badges on the tools, the done button). Starts once the bath is entering or shown; returns true
// once the HUD reveals the done button (the caller presses it, as the game's self-play does),
// false when it got stuck (the context's last note says where).
bool playBath(PlayContext& ctx);
// Plays the steps first to last (inclusive) of a bath that has reached step first.
bool playBathSteps(PlayContext& ctx, int first, int last);
bool playBathStep(PlayContext& ctx, int step);

// The craft corner's play script: makes a dog or a cat through touches only and takes its
// picture.
#pragma once

#include "app/play_script.h"

// Plays the craft scene from its entry as a child would, following the hints: chooses the
// animal (1 dog, 2 cat), a paper, folds it, chooses a piece from lists 2 and 3 and taps the
// camera, then waits until the scene has popped back. Returns false when it got stuck.
bool playCraft(PlayContext& p, int animal = 1);

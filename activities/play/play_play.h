// The play activity's play script: paints a picture with both brushes, erases a little, puts a
// sticker on it, saves it with the camera and makes the craft, through touches only.
#pragma once

#include "app/play_script.h"

// Plays the play scene from its entry until both tasks are done and the level is complete, as a
// child would, waiting on what is on screen; the done button is left to the caller. Returns
// false when it got stuck (see the context's last note).
bool playPlaying(PlayContext& p);

// The dress-up play script: dresses the puppy in all five categories and takes a photo, through
// touches only.
#pragma once

#include "app/play_script.h"

// Plays the dress-up scene from its entry until it is complete and a photo has been handed to
// the host, as a child would, waiting on what is on screen; the done button is left to the
// caller. Returns false when it got stuck (see the context's last note).
bool playDressup(PlayContext& p);

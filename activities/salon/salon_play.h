// The salon played as a child would: new eyes and a face item from the panel, the trimmer over
// every tuft, then a hairstyle, a turn of the colour wheel and the panel's done button.
#pragma once

#include "app/play_script.h"

// Plays the salon from its entry until it is complete, through touches only and waiting on what
// is on screen; the HUD's done button is left to the caller. Returns false when it got stuck
// (the context's last note says where).
bool playSalon(PlayContext& p);

// The finger marker: where self-play's finger touches, drawn over the game's picture.
#pragma once

#include <SDL.h>

namespace host {

// Draws a translucent white disc with a soft dark rim centred at (x, y) in the renderer's
// current pixels, radius r pixels.
void drawFingerMarker(SDL_Renderer* r, float x, float y, float radius);

}  // namespace host

// Biscuit the puppy, drawn from the same parts in every scene.
#pragma once

#include "paint.h"

namespace biscuit::assets {

// Parts of the standing puppy; each part picture shows only its own part, placed so that
// the parts line up when the scenes put them at their stage positions.
enum class Part { kShadow, kBody, kFace, kWhites, kPupils, kFrontLeg };

// Height of the stage; pictures are drawn with y growing downwards.
inline constexpr double kStageHeight = 640;

// Stage positions (y grows downwards) of the standing puppy's parts.
struct StagePlace {
  double x, y;  // centre of the picture on the stage
};
StagePlace StandingPlace(Part part);

// Adds the standing puppy's eye holes (in stage coordinates, y down), grown by `margin`, to the
// current path: pictures drawn under the face must leave them clear.
void StandingEyeHoles(cairo_t* cr, double margin);
// Draws one part of the standing puppy in stage coordinates (y down).
void StandingPart(const Painter& p, Part part);
// Draws the seated puppy in stage coordinates (y down); `layer` selects whites, pupils or body.
void SeatedPuppy(const Painter& p, Part layer);
// Whole head at (cx, cy) in local coordinates, scale s, eyes included.
void Head(const Painter& p, double cx, double cy, double s, bool eyes, bool holes = false);
// Pupils of the standing puppy in the style of salon eye item j (0 = plain).
void PupilStyle(const Painter& p, int j, double lx, double rx, double y, double s);

}  // namespace biscuit::assets

// The three helpers every scene shares: the sprite factory, a pulse and a cross-parent hit test.
#pragma once

#include <string>

#include "engine/core/sprite.h"

// Builds a sprite of the picture, places and scales it, adds it to parent at z and returns it
// (the parent owns it).
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, eng::Vec2 position,
                          float scaleX, float scaleY, int z);
// After delay, shrinks the node by 0.1 and back, 0.3 s each way, times times; added to what the
// node already runs.
void Scale_In_out(eng::Node* node, float delay, int times);
// Whether point, given in container's space, hits node. A direct child is tested with its
// bounding box; any other node with its unscaled content size centred on its position.
bool Object_Touch(eng::Node* container, eng::Node* node, eng::Vec2 point);

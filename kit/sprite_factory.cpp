/*
 * Places sprites, pulses nodes and tests points against nodes, keeping no state between calls.
 */
#include "kit/sprite_factory.h"

#include "engine/actions/actions.h"

using namespace eng;

Sprite* createSprite(Node* parent, const std::string& file, Vec2 position, float scaleX,
                     float scaleY, int z) {
  auto* s = Sprite::create(file);
  s->setPosition(position);
  s->setScale(scaleX, scaleY);
  parent->addChild(s, z);
  return s;
}

// The resting scale is read at the call, so call it while the node is at rest. From scale 1 with
// delay 1 and times 3, it dips to 0.9 three times and ends after 2.8 s.
void Scale_In_out(Node* node, float delay, int times) {
  float sx = node->scaleX(), sy = node->scaleY();
  node->runAction(act::seq(
      {act::delay(delay),
       act::repeat(act::seq({act::scaleTo(0.3f, sx - 0.1f, sy - 0.1f), act::scaleTo(0.3f, sx, sy)}),
                   uint32_t(times))}));
}

bool Object_Touch(Node* container, Node* node, Vec2 point) {
  if (node->parent() == container) return node->boundingBox().contains(point);
  // A position is in its parent's space, so it goes through world space to reach the container's.
  // A 100 by 60 node landing at (200, 100) is hit from (150, 70) to (250, 130).
  Vec2 world = node->parent() ? node->parent()->toWorld(node->position()) : node->position();
  Vec2 p = container->toLocal(world);
  Size s = node->contentSize();
  return Rect(p.x - s.width / 2, p.y - s.height / 2, s.width, s.height).contains(point);
}

// The action vocabulary scenes use, as factory functions. Every function returns an action held
// by the autorelease pool; run it on a node with node->runAction(...).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/core/math.h"

namespace eng {

class Texture;

namespace act {

using Fn = FiniteTimeAction*;

// Movement actions on one node add up: each applies only its own change since its last step.
Fn moveTo(float d, Vec2 to);
Fn moveBy(float d, Vec2 delta);
Fn jumpBy(float d, Vec2 delta, float height, int jumps);
Fn jumpTo(float d, Vec2 to, float height, int jumps);
// "To" actions read their start value when they start, not when they are created.
Fn scaleTo(float d, float s);
Fn scaleTo(float d, float sx, float sy);
Fn scaleBy(float d, float s);
Fn rotateTo(float d, float deg);
Fn rotateBy(float d, float deg);
Fn fadeTo(float d, uint8_t opacity);
Fn fadeIn(float d);
Fn fadeOut(float d);
Fn tintTo(float d, Color3B c);
// Toggles visibility times times over d; restores the starting visibility only at the end.
Fn blink(float d, int times);
Fn show();
Fn hide();
Fn place(Vec2 p);
Fn flipX(bool flipped);
Fn removeSelf();
Fn delay(float d);
Fn call(std::function<void()> fn);
// Runs the actions one after another; instant steps run in order within one frame.
Fn seq(std::initializer_list<Fn> actions);
Fn seq(const std::vector<Fn>& actions);
// Runs the actions together; lasts as long as the longest.
Fn spawn(std::initializer_list<Fn> actions);
// Runs inner times times (a count of kRepeatForever or -1 means 4 294 967 295).
Fn repeat(Fn inner, uint32_t times);
// Runs inner again and again; never finishes.
Action* forever(Fn inner);
Fn easeBackOut(Fn inner);
Fn easeBackIn(Fn inner);
Fn easeSineOut(Fn inner);
Fn easeOut(Fn inner, float rate);
// Shows the pictures in turn, delayPerFrame each, resizing the sprite to each; ends on the last.
Fn animate(const std::vector<std::string>& files, float delayPerFrame,
           bool restoreOriginal = false);
// For bar progress timers: moves the percentage to pct over d.
Fn progressTo(float d, float pct);
Fn progressFromTo(float d, float from, float to);
// For grid nodes: d seconds of waves over a grid of gx x gy tiles.
Fn waves(float d, int gx, int gy, int waves, float amplitude, bool horizontal, bool vertical);

}  // namespace act
}  // namespace eng

/*
 * Keeps parallel lists of sprites and states, one entry per tool, and moves each tool through its
 * states by running actions on its button. Nearly every state change goes through setState, which
 * also sets the button's opacity; toolAt then reads that opacity, not the state, to decide what
 * can be taken. build must run before anything else, since it fills the lists and stores the hint.
 * Delayed callbacks hold the tray by plain pointer, so it must live as long as those actions can
 * run.
 */
#include "kit/tool_tray.h"

#include <cmath>
#include <utility>

#include "engine/actions/actions.h"
#include "engine/core/sprite.h"
#include "kit/activity_layer.h"
#include "kit/hand_indication.h"
#include "kit/sprite_factory.h"

using namespace eng;

namespace kit {

namespace {
// The i-th delay of a group. Delays and gaps are whole milliseconds; adding floats up would
// drift off the times a single button is given.
float nth(float delay, float gap, int i) {
  // Works in double and rounds once, so errors don't pile up: delay 0.5, gap 0.1 and i 3 give the
  // float nearest 0.8.
  return float(std::round((double(delay) + double(gap) * i) * 1000.0) / 1000.0);
}
}  // namespace

void ToolTray::build(Node* layer, Hand_Indication* hint, const TrayLook& look,
                     std::span<const Vec2> slots, std::span<const ToolDef> tools) {
  layer_ = layer;
  hint_ = hint;
  look_ = look;
  slots_ = slots;
  tools_ = tools;
  buttons_.assign(tools.size(), nullptr);
  icons_.assign(tools.size(), nullptr);
  badges_.assign(tools.size(), nullptr);
  held_.assign(tools.size(), nullptr);
  state_.assign(tools.size(), ToolState::Away);
  for (int t = 1; t <= count(); ++t) {
    size_t i = size_t(t - 1);
    Vec2 slot = slotOf(t);
    auto* button =
        createSprite(layer, look.button, {slot.x + look.awayDx, slot.y}, 1, 1, look.buttonZ);
    buttons_[i] = button;
    Size bs = button->contentSize();
    // Icon and badge are children of the button, so they slide and shrink with it. The held
    // picture goes on the layer instead, free to follow the finger.
    icons_[i] = createSprite(button, tools[i].icon, {bs.width / 2, bs.height / 2}, 1, 1, 0);
    button->setOpacity(kUnusable);
    badges_[i] = createSprite(button, look.badge, look.badgeAt, 0, 0, look.badgeZ);
    if (tools[i].held) {
      held_[i] = createSprite(layer, tools[i].held, {0, 0}, 1, 1, look.heldZ);
      held_[i]->setVisible(false);
    }
  }
}

Vec2 ToolTray::slotOf(int t) const {
  // An unknown tool, or a slot outside the table, gives a default Vec2 instead of reading past the
  // end.
  int s = valid(t) ? def(t).slot : 0;
  return s >= 1 && s <= int(slots_.size()) ? slots_[size_t(s - 1)] : Vec2{};
}

int ToolTray::toolAt(Vec2 p) const {
  for (int t = 1; t <= count(); ++t) {
    Sprite* b = button(t);
    // A button shrunk to scale 0 has an empty box, so a tool that has left isn't found here. Where
    // boxes overlap, the earlier tool in the table wins.
    if (b->opacity() == kUsable && b->boundingBox().contains(p)) return t;
  }
  return 0;
}

void ToolTray::setState(int t, ToolState s) {
  state_[size_t(t - 1)] = s;
  bool usable = s == ToolState::Ready || (s == ToolState::InHand && !def(t).spentOnPress);
  button(t)->setOpacity(usable ? kUsable : kUnusable);
}

void ToolTray::arrive(int t, float delay, std::function<void()> then) {
  if (!valid(t)) return;
  button(t)->runAction(
      act::seq({act::delay(delay), act::easeBackOut(act::moveTo(look_.slideTime, slotOf(t))),
                act::call([this, t, then = std::move(then)] {
                  // A tool made ready during its slide keeps that state; only one still Away
                  // becomes Waiting.
                  if (state(t) == ToolState::Away) setState(t, ToolState::Waiting);
                  ActivityLayer::playEffect(look_.entrySound);
                  if (then) then();
                })}));
}

void ToolTray::arriveGroup(int group, float delay, float gap, OnLanding landing) {
  int i = 0;
  for (int t = 1; t <= count(); ++t) {
    if (def(t).group != group) continue;
    std::function<void()> then;
    // Only the group's first button gets a callback. arrive runs it after its own change to
    // Waiting, so Ready is what remains.
    if (i == 0 && landing != OnLanding::Nothing) {
      then = [this, t, landing] {
        pointAt(t);
        if (landing == OnLanding::PointAndReady) ready(t);
      };
    }
    // i counts members of this group only, so tools of other groups leave no gap: with delay 1 and
    // gap 0.2, the third member starts at 1.4.
    arrive(t, nth(delay, gap, i++), std::move(then));
  }
}

void ToolTray::leave(int t, float delay, float seconds, std::function<void()> then) {
  if (!valid(t)) return;
  button(t)->runAction(act::seq({act::delay(delay), act::easeBackOut(act::scaleTo(seconds, 0)),
                                 act::call([this, t, then = std::move(then)] {
                                   setState(t, ToolState::Away);
                                   ActivityLayer::playEffect(look_.entrySound);
                                   if (then) then();
                                 })}));
}

void ToolTray::leaveGroup(int group, float delay, float gap, float seconds,
                          std::function<void()> afterLast) {
  // The last member is found beforehand because afterLast is moved into a single leave call. In a
  // group without tools nothing leaves and afterLast doesn't run.
  int last = 0;
  for (int t = 1; t <= count(); ++t)
    if (def(t).group == group) last = t;
  int i = 0;
  for (int t = 1; t <= count(); ++t) {
    if (def(t).group != group) continue;
    leave(t, nth(delay, gap, i++), seconds,
          t == last ? std::move(afterLast) : std::function<void()>{});
  }
}

void ToolTray::ready(int t) {
  if (valid(t)) setState(t, ToolState::Ready);
}

void ToolTray::wait(int t) {
  if (valid(t)) setState(t, ToolState::Waiting);
}

void ToolTray::press(int t) {
  if (!valid(t)) return;
  ActivityLayer::playEffect("Tap Button New.mp3");
  if (look_.pressed) button(t)->setTexture(look_.pressed);
  if (def(t).pressedIcon) icon(t)->setTexture(def(t).pressedIcon);
  hint_->HideArrow();
  setState(t, ToolState::InHand);
  // setState touches the button's opacity only, so the icon's is set separately here and in
  // retire.
  if (def(t).spentOnPress) icon(t)->setOpacity(kUnusable);
}

void ToolTray::follow(int t, Vec2 p) {
  // Without a held picture the icon stays on the button, so the tool doesn't vanish while in use.
  if (!valid(t) || !held(t)) return;
  icon(t)->setVisible(false);
  held(t)->setVisible(true);
  held(t)->setPosition(p);
}

void ToolTray::putBack(int t) {
  if (!valid(t)) return;
  icon(t)->setVisible(true);
  if (held(t)) held(t)->setVisible(false);
  button(t)->setTexture(look_.button);
  if (def(t).pressedIcon) icon(t)->setTexture(def(t).icon);
  // Only a tool still in hand becomes ready; one retired or set waiting meanwhile keeps its state.
  if (state(t) == ToolState::InHand && !def(t).spentOnPress) setState(t, ToolState::Ready);
}

void ToolTray::retire(int t) {
  if (!valid(t)) return;
  setState(t, ToolState::Done);
  icon(t)->setOpacity(kUnusable);
}

void ToolTray::finish(int t, std::function<void()> then) {
  if (!valid(t)) return;
  button(t)->setTexture(look_.button);
  if (def(t).pressedIcon) icon(t)->setTexture(def(t).icon);
  icon(t)->setVisible(true);
  // The tool is spent before the badge starts, so it can't be taken during the 1.2 s animation
  // that precedes then.
  retire(t);
  badge(t)->runAction(
      act::seq({act::scaleTo(0.3f, 1.0f), act::rotateBy(0.5f, 360), act::scaleTo(0.2f, 1.1f),
                act::scaleTo(0.2f, 1.0f), act::call([then = std::move(then)] {
                  if (then) then();
                })}));
}

void ToolTray::pointAt(int t) {
  if (!valid(t)) return;
  // Aims at the slot, not the button, so the arrow is right even while the button is still sliding
  // in.
  Vec2 s = slotOf(t) + look_.arrowOffset;
  hint_->ArrowHint(s, -90, 0, 0.8f, -1);
}

bool ToolTray::rubSound(int t, Node* clock) const {
  if (!valid(t) || !def(t).rubSound) return false;
  return throttledEffect(clock, def(t).rubSound, def(t).rubThrottle);
}

bool throttledEffect(Node* clock, const char* file, float seconds) {
  // The running delay is the timer, so any other action on clock would also mute the sound. With
  // seconds 0.5, a contact at 0 plays and one at 0.2 is dropped.
  if (!file || clock->numberOfRunningActions() > 0) return false;
  ActivityLayer::playEffect(file);
  clock->runAction(act::delay(seconds));
  return true;
}

}  // namespace kit

/*
 * Shows hints and rewards over a stage, using two sprites that are made once and reused, and a new
 * particle system for each burst. A hint sets the sprite's place, angle and scale at once, then
 * runs a sequence of delay, reveal and repeated motion. While no hint is wanted the sprite stays
 * in the tree, parked transparent and off screen.
 */
#include "kit/hand_indication.h"

#include <string>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "engine/platform/random.h"
#include "engine/render/particles.h"

using namespace eng;

namespace {

void playOnce(const std::string& file) {
  Director::get().audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// Parks a sprite where nobody sees it: transparent and off screen.
void park(Sprite* s) {
  s->setOpacity(0);
  s->setPosition(Hand_Indication::kOffScreen);
}

// An instant action, so a transparent sprite appears only when its sequence gets here, after the
// delay. Inside a repeated glide it also undoes the fade that ended the round before.
FiniteTimeAction* showAtOnce(Sprite* s) {
  return act::call([s] { s->setOpacity(255); });
}

FiniteTimeAction* parkAtEnd(Sprite* s) {
  return act::call([s] { park(s); });
}

}  // namespace

float Hand_Indication::sizeFactor() {
  Size w = Director::get().winSize();
  // Averaging the ratio with its inverse gives the same factor when width and height are swapped,
  // and exactly 1 for a square window.
  return (w.width / w.height + w.height / w.width) / 2.0f;
}

Hand_Indication::Hand_Indication() {
  setName("Hand_Indication");
  hand_ = Sprite::create("Hand_Indication.png");
  hand_->setAnchorPoint({0.3f, 1.0f});
  arrow_ = Sprite::create("arrow.png");
  arrow_->setAnchorPoint({0.5f, 0.0f});
  for (Sprite* s : {hand_, arrow_}) {
    // Scale 0 lasts only until the first hint sets a real scale; from then on parking alone hides
    // the sprite.
    s->setScale(0);
    park(s);
    addChild(s, 0);
  }
  // Records where the child touches, without taking the touch from the stage beneath.
  auto* l = TouchListener::create();
  l->onBegan = [this](Touch* t) {
    // The overlay is scaled along with the activity layer that holds it, so the world point has to
    // be converted before it can be compared with hint positions.
    lastTouch_ = toLocal(t->location());
    return true;
  };
  l->onMoved = [this](Touch* t) { lastTouch_ = toLocal(t->location()); };
  l->onEnded = [this](Touch* t) { lastTouch_ = toLocal(t->location()); };
  Director::get().events().add(l, this);
}

void Hand_Indication::Tap_Effect(Vec2 position, int rotation, float delay, float scale, int times,
                                 int dx, int dy) {
  // The old sequence has to go first, or its remaining moves would be added to those of the new
  // tap.
  hand_->stopAllActions();
  hand_->setPosition(position);
  hand_->setOpacity(0);
  hand_->setRotation(float(rotation));
  hand_->setScale(sizeFactor() * scale);
  Vec2 d{float(dx), float(dy)};
  // The moves cancel out, so repeats do not drift: with dx 10 from x 100 the hand goes to 110,
  // 100, 110, 100 and rests there.
  auto* tap = act::seq({act::moveBy(0.1f, d), act::moveBy(0.1f, -d), act::moveBy(0.1f, d),
                        act::moveBy(0.1f, -d), act::delay(0.5f)});
  // The cast turns a count of -1 into 4294967295, the largest the type holds.
  hand_->runAction(
      act::seq({act::delay(delay), showAtOnce(hand_), act::repeat(tap, uint32_t(times))}));
}

void Hand_Indication::OneWayMove(Vec2 from, Vec2 to, int rotation, float delay, float scale,
                                 int times) {
  hand_->setPosition(from);
  hand_->setRotation(float(rotation));
  hand_->setScale(sizeFactor() * scale);
  // The jump back to the start comes after the fade, so it is not seen. A round takes 1.5 s: with
  // a delay of 1 s and two rounds the hand is parked after 4 s.
  auto* glide =
      act::seq({showAtOnce(hand_), act::moveTo(1.0f, to), act::fadeTo(0.5f, 0), act::place(from)});
  hand_->runAction(
      act::seq({act::delay(delay), act::repeat(glide, uint32_t(times)), parkAtEnd(hand_)}));
}

void Hand_Indication::TowMove(Vec2 first, Vec2 second, Vec2 third, int rotation, float delay,
                              float scale, int times) {
  hand_->setPosition(first);
  hand_->setRotation(float(rotation));
  hand_->setScale(sizeFactor() * scale);
  // Two legs and the fade make a round of 2.5 s.
  auto* glide = act::seq({showAtOnce(hand_), act::moveTo(1.0f, second), act::moveTo(1.0f, third),
                          act::fadeTo(0.5f, 0), act::place(first)});
  hand_->runAction(
      act::seq({act::delay(delay), act::repeat(glide, uint32_t(times)), parkAtEnd(hand_)}));
}

void Hand_Indication::HideHand() {
  // Stop before parking: an action still running could show or move the hand again.
  hand_->stopAllActions();
  park(hand_);
}

void Hand_Indication::ArrowHint(Vec2 position, int rotation, float delay, float scale, int times) {
  arrow_->stopAllActions();
  arrow_->setPosition(position);
  arrow_->setRotation(float(rotation));
  arrow_->setScale(sizeFactor() * scale);
  // A jump with zero offset lands where it began, so the arrow bobs without wandering from its
  // position.
  arrow_->runAction(
      act::seq({act::delay(delay), act::fadeTo(0.1f, 255),
                act::repeat(act::jumpBy(0.5f, {0, 0}, 5, 2), uint32_t(times)), parkAtEnd(arrow_)}));
}

void Hand_Indication::HideArrow() {
  arrow_->stopAllActions();
  park(arrow_);
}

void Hand_Indication::Particle(Vec2 position, float delay, bool phase) {
  // The call-back below holds its own reference, so the system outlives a later call that
  // overwrites the member.
  Ptr<ParticleSystem> system =
      ParticleSystem::create(phase ? "PhaseCompleteParticle.plist" : "toolComplete.plist");
  (phase ? phaseParticle_ : toolParticle_) = system;
  system->setScale(sizeFactor());
  system->setPosition(position);
  system->stopSystem();
  addChild(system.get(), 0);
  // The call-back starts the system of its own call, so two bursts asked for within one delay
  // both go off; removal is switched on only now, since a stopped, empty system would otherwise
  // go away before it ever emitted.
  runAction(act::seq({act::delay(delay), act::call([this, system, phase] {
                        // A system taken off the overlay during the delay is not restarted, though
                        // the sounds still play.
                        if (system->parent() == this) {
                          system->resetSystem();
                          system->setAutoRemoveOnFinish(true);
                        }
                        if (phase) {
                          playOnce("LC_S2.mp3");
                        } else {
                          int n = Director::get().random().between(1, 5);
                          playOnce("Sparkle_S_" + std::to_string(n) + ".mp3");
                          Apprisiation();
                        }
                      })}));
}

void Hand_Indication::Apprisiation() {
  int n = Director::get().random().between(1, 8);
  // There are seven recordings for eight draws: 8 becomes 3, giving that one a chance of 2 in 8
  // and the others 1 in 8.
  if (n == 8) n = 3;
  playOnce("Vocal_S_" + std::to_string(n) + ".mp3");
}

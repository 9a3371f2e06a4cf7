// The hint overlay every activity lays over its stage: a pointing hand, a bobbing arrow,
// celebratory particle bursts with sparkle sounds and spoken praise.
#pragma once

#include "engine/core/node.h"
#include "engine/core/sprite.h"

namespace eng {
class ParticleSystem;
}

// A transparent layer that shows what the activity tells it to; it has no logic of its own.
// Positions are in the overlay's space (the activity layer's design points), rotations in whole
// degrees clockwise, delays in seconds; every scale is multiplied by sizeFactor(). A count of -1
// repeats until the sprite is hidden.
class Hand_Indication : public eng::Layer {
 public:
  Hand_Indication();
  static Hand_Indication* create() { return eng::make<Hand_Indication>(); }

  // The hand taps at position: (dx, dy) and back twice in 0.4 s, then rests 0.5 s, times times;
  // it stays visible at position afterwards. Replaces any hint on the hand.
  void Tap_Effect(eng::Vec2 position, int rotation, float delay, float scale, int times, int dx,
                  int dy);
  // The hand glides from -> to in 1.0 s and fades out in 0.5 s, times times, then leaves the
  // screen. Runs alongside whatever the hand already runs.
  void OneWayMove(eng::Vec2 from, eng::Vec2 to, int rotation, float delay, float scale, int times);
  // As OneWayMove along first -> second -> third (1.0 s per leg).
  void TowMove(eng::Vec2 first, eng::Vec2 second, eng::Vec2 third, int rotation, float delay,
               float scale, int times);
  // Stops the hand, makes it transparent and puts it off screen.
  void HideHand();
  // The arrow fades in over 0.1 s and bobs (0.5 s, two hops of height 5) times times, then
  // leaves the screen. Replaces any hint on the arrow.
  void ArrowHint(eng::Vec2 position, int rotation, float delay, float scale, int times);
  void HideArrow();
  // A burst at position after delay: "PhaseCompleteParticle.plist" with "LC_S2.mp3" when phase,
  // else "toolComplete.plist" with a sparkle sound and spoken praise. Each call's system is the
  // one its own call-back starts, and it removes itself once its emission has ended.
  void Particle(eng::Vec2 position, float delay, bool phase);
  // Plays one of "Vocal_S_1.mp3" .. "Vocal_S_7.mp3" ("Vocal_S_3.mp3" twice as often).
  static void Apprisiation();

  // (1136 / 640 + 640 / 1136) / 2 from the design window size, about 1.17.
  static float sizeFactor();
  // Where hidden sprites are parked.
  static constexpr eng::Vec2 kOffScreen{100000000.0f, 100000000.0f};

  eng::Sprite* hand() const { return hand_; }
  eng::Sprite* arrow() const { return arrow_; }
  // The systems most recently created by Particle (null before the first call of each kind).
  eng::ParticleSystem* toolParticle() const { return toolParticle_.get(); }
  eng::ParticleSystem* phaseParticle() const { return phaseParticle_.get(); }
  // The position of the latest touch, in the overlay's space.
  eng::Vec2 lastTouch() const { return lastTouch_; }

 private:
  eng::Sprite* hand_ = nullptr;
  eng::Sprite* arrow_ = nullptr;
  eng::Ptr<eng::ParticleSystem> toolParticle_, phaseParticle_;
  eng::Vec2 lastTouch_;
};

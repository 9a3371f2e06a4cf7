// Scene pieces the benchmarks share: procedural pictures and the two standard particle systems.
#pragma once

#include "engine/core/node.h"
#include "engine/core/paint.h"
#include "engine/render/particles.h"

namespace bench {

// An 8 x 8 white dot for the particles.
inline eng::Texture* dotTexture() {
  return eng::paintTexture(8, 8, "dot", [](int, int) { return eng::Color4B{255, 255, 255, 255}; });
}

// Settings both particle systems start from: 200 additive particles, kept full.
inline eng::ParticleConfig baseParticleConfig() {
  eng::ParticleConfig c;
  c.valid = true;
  c.maxParticles = 200;
  c.life = 2;
  c.lifeVar = 0.5f;
  c.emissionRate = 200;  // keeps the pool full
  c.startSize = 12;
  c.startSizeVar = 4;
  c.endSize = 2;
  c.startSpinVar = 180;
  c.endSpinVar = 180;
  c.startColor = {1, 0.8f, 0.2f, 1};
  c.startColorVar = {0, 0.2f, 0.2f, 0};
  c.endColor = {1, 0.2f, 0.1f, 0};
  c.blend = eng::BlendFunc::additive();
  return c;
}

// Adds two full systems of 200 particles to `scene`: a fountain under gravity (its radial and
// tangential accelerations varying by `accelVar`) and a swirl around its emitter.
inline void addFountainAndSwirl(eng::Node* scene, eng::Texture* dot, float accelVar) {
  eng::ParticleConfig fountain = baseParticleConfig();
  fountain.angle = 90;
  fountain.angleVar = 20;
  fountain.speed = 200;
  fountain.speedVar = 40;
  fountain.gravity = {0, -150};
  fountain.radialAccelVar = accelVar;
  fountain.tangentialAccelVar = accelVar;
  eng::ParticleConfig swirl = baseParticleConfig();
  swirl.mode = eng::EmitterMode::Radius;
  swirl.angleVar = 180;
  swirl.startRadius = 120;
  swirl.startRadiusVar = 20;
  swirl.rotatePerSecond = 90;
  swirl.rotatePerSecondVar = 30;
  auto* a = eng::ParticleSystem::createWithConfig(fountain, dot);
  a->setPosition(300, 200);
  scene->addChild(a);
  auto* b = eng::ParticleSystem::createWithConfig(swirl, dot);
  b->setPosition(800, 320);
  b->setScale(1.2f);
  scene->addChild(b);
}

}  // namespace bench

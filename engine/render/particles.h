// Particle systems loaded from XML property-list particle files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"

namespace eng {

struct Vertex;

// How particles move: along a velocity under gravity and accelerations, or around the emitter.
enum class EmitterMode { Gravity = 0, Radius = 1 };

// Where live particles stay when the emitter moves: Free keeps them where they were emitted in
// world space, Relative keeps them where they were emitted in the parent's space (they follow the
// parent but not the emitter), Grouped moves them with the emitter.
enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

// The most particles one system holds; larger counts in a file are clamped to this.
constexpr int kMaxParticlesLimit = 10000;

// The settings of a particle system, as read from a particle file. Angles are in degrees,
// counter-clockwise from the x axis (90 = up); spins are in degrees, clockwise (the engine's
// rotation sense); sizes, speeds and radii are in points; times in seconds; colours 0..1.
// Every "...Var" widens the value by a uniform random amount in [-var, +var] per particle.
struct ParticleConfig {
  bool valid = false;  // false: the file was missing or malformed and the system emits nothing
  int maxParticles = 0;
  float duration = -1;  // seconds of emission; negative = forever
  EmitterMode mode = EmitterMode::Gravity;
  float emissionRate = 0;  // particles per second
  PositionType positionType = PositionType::Free;
  // Spread of the emission point around the emitter. The editor's own canvas position of the
  // emitter (sourcePositionx/y) is kept only as information: the node's position places it.
  Vec2 sourcePosition, sourcePositionVar;

  float life = 0, lifeVar = 0;
  float angle = 0, angleVar = 0;
  float startSize = 0, startSizeVar = 0;
  float endSize = -1, endSizeVar = 0;  // endSize < 0: each particle keeps its start size
  float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
  Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};

  // Gravity mode.
  Vec2 gravity;
  float speed = 0, speedVar = 0;
  float radialAccel = 0, radialAccelVar = 0;
  float tangentialAccel = 0, tangentialAccelVar = 0;
  bool rotationIsDir = false;  // each particle's picture points along its motion

  // Radius mode: particles start at startRadius (maxRadius in the file) and reach endRadius
  // (minRadius) at the end of their life, turning rotatePerSecond degrees a second.
  float startRadius = 0, startRadiusVar = 0;
  float endRadius = 0, endRadiusVar = 0;
  float rotatePerSecond = 0, rotatePerSecondVar = 0;

  BlendFunc blend = BlendFunc::normal();  // as written in the file (GL enum values)
  std::string textureFile;                // textureFileName
  std::string textureData;                // textureImageData: base64 of a gzip/zlib or raw PNG
};

// Reads particle settings from property-list text. Missing keys take the defaults above. Text that
// is not a property list, a root that is not a dictionary, a number key holding something that is
// not a number, a non-finite number or an unknown emitter or position type gives a config with
// valid = false (and the reason in error). Numbers are kept in sane ranges: maxParticles is
// clamped to 0..kMaxParticlesLimit, other values to +-1e6 (times to 0..1e5 s).
ParticleConfig parseParticleConfig(std::string_view plistText, std::string* error = nullptr);

// Decodes base64 text (also the URL-safe alphabet), skipping whitespace and stopping at padding;
// an empty result with ok = false on a character outside the alphabet.
std::string decodeBase64(std::string_view text, bool* ok = nullptr);
// Inflates gzip or zlib data; empty with ok = false when it is neither or is damaged. Output is
// capped at maxOut bytes (bigger results count as damaged).
std::string inflateData(std::string_view data, size_t maxOut, bool* ok = nullptr);
// A picture from PNG bytes in memory (up to 4096 x 4096); null for anything else.
Texture* textureFromPngBytes(const void* bytes, size_t size, const std::string& name);
// A picture from a particle file's embedded image data (base64 of gzip, zlib or raw PNG).
Texture* textureFromImageData(std::string_view base64, const std::string& name);

// A node that emits, moves and draws particles. Created from a particle file, it starts emitting
// on the first frame it runs; particles advance only while the node runs (Node::update), so they
// stand still when the scene does not. Drawn as one batch of textured quads. Memory for all
// particles and vertices is taken up front, so frames allocate nothing.
class ParticleSystem : public Node {
 public:
  ParticleSystem();
  ~ParticleSystem() override;
  // A system from a particle file found through the asset search paths; its picture is looked up
  // next to the file, then through the search paths, then taken from the embedded image data. A
  // missing or malformed file gives a system that emits nothing.
  static ParticleSystem* create(const std::string& plistFile);
  // A system from particle-file text; a picture file named in it is looked up in baseDir (when
  // given) and then through the search paths.
  static ParticleSystem* createFromText(std::string_view plistText, const std::string& baseDir = {},
                                        const std::string& name = {});
  // A system from settings already read; texture may be null (particles move but draw nothing).
  static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture* texture = nullptr);

  // --- Emission ---------------------------------------------------------------------------
  // Ends emission; live particles finish their lives.
  void stopSystem();
  // Starts over: live particles vanish, emission restarts with the full duration.
  void resetSystem();
  // True while the emitter emits (not stopped, duration not over, file loaded).
  bool isActive() const { return active_; }
  // Live particles.
  int particleCount() const { return count_; }
  int totalParticles() const { return config_.maxParticles; }
  bool isLoaded() const { return config_.valid; }
  void setDuration(float seconds) { config_.duration = seconds; }
  float duration() const { return config_.duration; }
  void setEmissionRate(float perSecond);
  float emissionRate() const { return config_.emissionRate; }
  void setPositionType(PositionType t) { config_.positionType = t; }
  PositionType positionType() const { return config_.positionType; }
  // Removes the system from its parent once it stopped emitting and no particle is alive.
  void setAutoRemoveOnFinish(bool v) { autoRemove_ = v; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }

  // --- Look (for particles emitted from now on) -------------------------------------------
  void setStartColor(Color4F c) { config_.startColor = c; }
  void setStartColorVar(Color4F c) { config_.startColorVar = c; }
  void setEndColor(Color4F c) { config_.endColor = c; }
  void setEndColorVar(Color4F c) { config_.endColorVar = c; }
  Color4F startColor() const { return config_.startColor; }
  Color4F endColor() const { return config_.endColor; }
  void setTexture(Texture* t) { texture_ = t; }
  Texture* texture() const { return texture_.get(); }
  // Blend factors as written in the file; drawing adapts them to premultiplied pictures.
  void setBlendFunc(BlendFunc b) { config_.blend = b; }
  BlendFunc blendFunc() const { return config_.blend; }
  const ParticleConfig& config() const { return config_; }

  // --- Inspection (tests, tools) ----------------------------------------------------------
  // One live particle as drawn: centre in the node's own space, size, spin, colour, age.
  struct ParticleView {
    Vec2 position;
    float size = 0, rotation = 0;
    Color4F color;
    float age = 0, life = 0;
  };
  ParticleView particle(int i) const;

  void onEnter() override;
  void update(float dt) override;
  void draw(DrawContext& ctx, const Affine& world) override;

 private:
  struct Particle {
    Vec2 pos;     // from the emitter (gravity mode) or polar position (radius mode)
    Vec2 origin;  // where the emitter was at emission (world or parent space, by position type)
    Vec2 dir;     // gravity: velocity; radius: unused
    float radialAccel, tangentialAccel;
    float angle, radius, degreesPerSecond, deltaRadius;  // radius mode
    Color4F color, deltaColor;
    float size, deltaSize;
    float rotation, deltaRotation;
    float timeToLive, life;
  };

  // Maps the emitter's position at emission into the node's current space.
  struct OriginMap {
    Affine inverse;
    bool used = false;
  };

  void configure(const ParticleConfig& config);
  void emitOne(const Affine& originTransform);
  Vec2 drawOffset(const Particle& p, const OriginMap& map) const;
  OriginMap originInverse() const;
  Affine originTransform() const;

  ParticleConfig config_;
  Ptr<Texture> texture_;
  std::vector<Particle> particles_;  // capacity maxParticles; the first count_ are alive
  std::vector<Vertex> vertices_;     // 4 per particle
  std::vector<int> indices_;         // 6 per particle, fixed
  int count_ = 0;
  double elapsed_ = 0;
  double credits_ = 0;  // particles owed by the emission rate
  bool active_ = false;
  bool autoRemove_ = false;
};

}  // namespace eng

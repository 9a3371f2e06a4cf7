/*
 * Turns the text of a particle property list into a checked ParticleConfig, decodes a picture
 * embedded in it, and runs the emitter that simulates and draws the particles. Loading goes from
 * reading to parsing to finding the texture, and ends in configure, which sizes the particle,
 * vertex and index buffers for the whole pool. From then on update ages, moves and emits
 * particles, and draw turns them into one batch of quads. The live particles are the first count_
 * entries of particles_, a rule that emission, removal, drawing and inspection share. An
 * unreadable or invalid file is logged and still gives a system object instead of null.
 */
#include "engine/render/particles.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/platform/random.h"
#include "engine/render/draw_context.h"
#include "engine/render/plist.h"

namespace eng {

// ------------------------------------------------------------------------------------------
// Reading particle files

namespace {

// Bound on file numbers, applied while they are still doubles, and the ceiling for the emission
// rate, whether it comes from a file or from setEmissionRate.
constexpr float kValueLimit = 1e6f;
constexpr float kTimeLimit = 1e5f;
// Caps both the inflated bytes and the PNG input, which also keeps the size within the int that
// SDL_RWFromConstMem takes.
constexpr size_t kMaxImageBytes = 64u << 20;
constexpr int kMaxPictureSide = 4096;

// Compares as doubles, so a fractional value such as 1.5 matches nothing and the later casts to
// int lose nothing.
bool knownBlendFactor(double v) {
  static constexpr int kFactors[] = {BlendFunc::kZero,     BlendFunc::kOne,
                                     BlendFunc::kSrcColor, BlendFunc::kOneMinusSrcColor,
                                     BlendFunc::kSrcAlpha, BlendFunc::kOneMinusSrcAlpha,
                                     BlendFunc::kDstAlpha, BlendFunc::kOneMinusDstAlpha,
                                     BlendFunc::kDstColor, BlendFunc::kOneMinusDstColor};
  return std::any_of(std::begin(kFactors), std::end(kFactors), [v](int f) { return v == f; });
}

// Pulls typed values out of the root dictionary, remembering the first problem.
class ConfigReader {
 public:
  explicit ConfigReader(const PlistValue& root) : root_(root) {}
  // Empty while nothing has failed. Readers hand back a fallback after a failure, so the parser
  // can read on and test this once at the end.
  std::string error;

  // A number under any of the keys (the first present wins); fallback when none is present.
  double number(std::initializer_list<std::string_view> keys, double fallback) {
    // A key that is present but unusable ends the search with an error; the later spellings are
    // not tried.
    for (std::string_view key : keys) {
      const PlistValue* v = root_.find(key);
      if (!v) continue;
      double out = 0;
      if (v->isNumber()) {
        out = v->number;
      } else if (v->type == PlistValue::Type::String && parsePlistNumber(v->text, out)) {
        // Some editors write numbers as strings.
      } else {
        fail(std::string(key) + " is not a number");
        return fallback;
      }
      // Must come before the clamp in value(): std::clamp lets NaN through because its comparisons
      // are false.
      if (!std::isfinite(out)) {
        fail(std::string(key) + " is not finite");
        return fallback;
      }
      return out;
    }
    return fallback;
  }
  // Out-of-range numbers are pulled to the nearest bound without an error, so 2e6 reads as 1e6
  // under the default limits.
  float value(std::initializer_list<std::string_view> keys, float fallback = 0,
              float lo = -kValueLimit, float hi = kValueLimit) {
    return float(std::clamp(number(keys, fallback), double(lo), double(hi)));
  }
  // Accepts a real boolean, or anything number() can read, with nonzero meaning true.
  bool flag(std::string_view key, bool fallback) {
    const PlistValue* v = root_.find(key);
    if (!v) return fallback;
    if (v->type == PlistValue::Type::Bool) return v->boolean;
    double n = number({key}, fallback ? 1 : 0);
    return n != 0;
  }
  // A missing key is not an error and gives an empty string. Data entries are accepted as well as
  // strings.
  std::string text(std::string_view key) {
    const PlistValue* v = root_.find(key);
    if (!v) return {};
    if (v->type != PlistValue::Type::String && v->type != PlistValue::Type::Data) {
      fail(std::string(key) + " is not text");
      return {};
    }
    return v->text;
  }
  const PlistValue* raw(std::string_view key) const { return root_.find(key); }
  void fail(std::string why) {
    if (error.empty()) error = std::move(why);
  }

 private:
  // Held by reference, so the parsed root must outlive the reader.
  const PlistValue& root_;
};

// Builds four keys from the prefix, for example startColorRed to startColorAlpha. Channels may lie
// outside 0..1 here; varyColor clamps them once the variance is added.
Color4F readColor(ConfigReader& r, std::string_view prefix, Color4F fallback) {
  auto key = [&](const char* channel) { return std::string(prefix) + channel; };
  std::string red = key("Red"), green = key("Green"), blue = key("Blue"), alpha = key("Alpha");
  return {r.value({red}, fallback.r), r.value({green}, fallback.g), r.value({blue}, fallback.b),
          r.value({alpha}, fallback.a)};
}

}  // namespace

// On failure the result is a fresh config with valid set to false, so no half-read values escape,
// and *error holds the first problem. Success clears *error. A null error pointer is allowed.
ParticleConfig parseParticleConfig(std::string_view plistText, std::string* error) {
  ParticleConfig c;
  auto failWith = [&](std::string why) {
    if (error) *error = std::move(why);
    ParticleConfig bad;
    bad.valid = false;
    return bad;
  };
  std::string why;
  auto root = parsePlist(plistText, &why);
  if (!root) return failWith(why);
  if (root->type != PlistValue::Type::Dict) return failWith("the root is not a dictionary");
  ConfigReader r(*root);

  double maxParticles = r.number({"maxParticles"}, 0);
  // Rounded down and clamped before the cast, so 12.7 gives 12, a negative count gives 0 and a
  // huge one cannot overflow the int.
  c.maxParticles = int(std::clamp(std::floor(maxParticles), 0.0, double(kMaxParticlesLimit)));
  // A missing or negative duration ends up as exactly -1, which update treats as emitting without
  // a time limit.
  c.duration = float(std::clamp(r.number({"duration"}, -1), -1.0, double(kTimeLimit)));
  if (c.duration < 0) c.duration = -1;

  double mode = r.number({"emitterType"}, 0);
  if (mode == 0)
    c.mode = EmitterMode::Gravity;
  else if (mode == 1)
    c.mode = EmitterMode::Radius;
  else
    r.fail("unknown emitterType");

  // The type may be a name or a number. With a name, n is set to -1 so that an unknown name cannot
  // match one of the numeric cases.
  if (const PlistValue* pt = r.raw("positionType")) {
    std::string name = pt->type == PlistValue::Type::String ? pt->text : std::string();
    double n = name.empty() ? r.number({"positionType"}, 0) : -1;
    if (name == "free" || n == 0)
      c.positionType = PositionType::Free;
    else if (name == "relative" || n == 1)
      c.positionType = PositionType::Relative;
    else if (name == "grouped" || n == 2)
      c.positionType = PositionType::Grouped;
    else
      r.fail("unknown positionType");
  }

  c.sourcePosition = {r.value({"sourcePositionx"}), r.value({"sourcePositiony"})};
  c.sourcePositionVar = {r.value({"sourcePositionVariancex"}),
                         r.value({"sourcePositionVariancey"})};
  c.life = r.value({"particleLifespan"}, 0, 0, kTimeLimit);
  c.lifeVar = r.value({"particleLifespanVariance"}, 0, 0, kTimeLimit);
  c.angle = r.value({"angle"});
  c.angleVar = r.value({"angleVariance"});
  c.startSize = r.value({"startParticleSize"});
  c.startSizeVar = r.value({"startParticleSizeVariance"});
  // A negative finish size, which is also the default for a missing key, tells emitOne to keep the
  // start size for the particle's whole life.
  c.endSize = r.value({"finishParticleSize"}, -1);
  c.endSizeVar = r.value({"finishParticleSizeVariance", "FinishParticleSizeVariance"});
  c.startSpin = r.value({"rotationStart"});
  c.startSpinVar = r.value({"rotationStartVariance"});
  c.endSpin = r.value({"rotationEnd"});
  c.endSpinVar = r.value({"rotationEndVariance"});
  c.startColor = readColor(r, "startColor", {1, 1, 1, 1});
  c.startColorVar = readColor(r, "startColorVariance", {0, 0, 0, 0});
  c.endColor = readColor(r, "finishColor", {1, 1, 1, 1});
  c.endColorVar = readColor(r, "finishColorVariance", {0, 0, 0, 0});

  c.gravity = {r.value({"gravityx"}), r.value({"gravityy"})};
  c.speed = r.value({"speed"});
  c.speedVar = r.value({"speedVariance"});
  c.radialAccel = r.value({"radialAcceleration"});
  c.radialAccelVar = r.value({"radialAccelVariance", "radialAccelerationVariance"});
  c.tangentialAccel = r.value({"tangentialAcceleration"});
  c.tangentialAccelVar = r.value({"tangentialAccelVariance", "tangentialAccelerationVariance"});
  c.rotationIsDir = r.flag("rotationIsDir", false);

  // In radius mode particles travel from the file's maxRadius to its minRadius, so the maximum is
  // the start and the minimum the end.
  c.startRadius = r.value({"maxRadius"});
  c.startRadiusVar = r.value({"maxRadiusVariance"});
  c.endRadius = r.value({"minRadius"});
  c.endRadiusVar = r.value({"minRadiusVariance"});
  c.rotatePerSecond = r.value({"rotatePerSecond"});
  c.rotatePerSecondVar = r.value({"rotatePerSecondVariance"});

  double src = r.number({"blendFuncSource"}, BlendFunc::kSrcAlpha);
  double dst = r.number({"blendFuncDestination"}, BlendFunc::kOneMinusSrcAlpha);
  if (!knownBlendFactor(src) || !knownBlendFactor(dst))
    r.fail("unknown blend factor");
  else
    c.blend = {int(src), int(dst)};

  // The default rate fills the pool once per lifespan: 100 particles living 2 seconds give 50 per
  // second. A zero lifespan gives rate 0 and avoids the division.
  double fallbackRate = c.life > 0 ? double(c.maxParticles) / c.life : 0.0;
  c.emissionRate = r.value({"emissionRate"}, float(fallbackRate), 0, kValueLimit);

  c.textureFile = r.text("textureFileName");
  c.textureData = r.text("textureImageData");

  if (!r.error.empty()) return failWith(r.error);
  c.valid = true;
  if (error) error->clear();
  return c;
}

// ------------------------------------------------------------------------------------------
// Embedded pictures

std::string decodeBase64(std::string_view text, bool* ok) {
  // Takes both the standard and the URL-safe alphabet, so '+' and '-' both mean 62, and '/' and
  // '_' both mean 63. Other characters give -1.
  auto sextet = [](char ch) -> int {
    if (ch >= 'A' && ch <= 'Z') return ch - 'A';
    if (ch >= 'a' && ch <= 'z') return ch - 'a' + 26;
    if (ch >= '0' && ch <= '9') return ch - '0' + 52;
    if (ch == '+' || ch == '-') return 62;
    if (ch == '/' || ch == '_') return 63;
    return -1;
  };
  std::string out;
  out.reserve(text.size() / 4 * 3 + 3);
  // Holds the bits not yet written out; just the low nbits of it matter, so older bits may shift
  // off the top. For "TWFu", T=19 and W=22 make 1238 in 12 bits; dropping the low 4 gives 77, the
  // letter M, and those 4 bits wait for the next character.
  uint32_t bits = 0;
  int nbits = 0;
  bool good = true;
  for (char ch : text) {
    if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
    if (ch == '=') break;  // padding ends the data
    int v = sextet(ch);
    if (v < 0) {
      good = false;
      break;
    }
    bits = (bits << 6) | uint32_t(v);
    nbits += 6;
    if (nbits >= 8) {
      nbits -= 8;
      out.push_back(char((bits >> nbits) & 0xFF));
    }
  }
  // Up to 6 leftover bits are dropped without an error, so text lacking its '=' padding still
  // decodes.
  if (ok) *ok = good;
  if (!good) out.clear();
  return out;
}

// Inflates chunk by chunk and succeeds only when the stream reaches its own end. Any failure
// returns an empty string with *ok false, not the part inflated so far.
std::string inflateData(std::string_view data, size_t maxOut, bool* ok) {
  if (ok) *ok = false;
  z_stream zs{};
  // 15 + 32: a zlib or gzip header, detected automatically.
  if (inflateInit2(&zs, 15 + 32) != Z_OK) return {};
  std::string out;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = uInt(std::min(data.size(), size_t(UINT32_MAX)));
  char chunk[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(chunk);
    zs.avail_out = sizeof chunk;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    out.append(chunk, sizeof chunk - zs.avail_out);
    // Checked after each chunk, so a small input that expands enormously stops at most one chunk
    // past maxOut.
    if (out.size() > maxOut) {
      rc = Z_DATA_ERROR;
      break;
    }
    // The avail_out test matters: a completely filled chunk can mean that zlib still has output
    // pending although the input is used up, and then the loop must go round again.
    if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
      rc = Z_BUF_ERROR;  // input ended before the stream did
      break;
    }
  }
  // The error exits leave the loop by break so that they too reach this call, which frees zlib's
  // state.
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) return {};
  if (ok) *ok = true;
  return out;
}

// Reads the picture's size from its header and checks it before decoding. The 33-byte minimum is
// the 8-byte signature plus the 25-byte header chunk: 4 length, 4 type, 13 data and 4 checksum.
// Returns null for anything unsuitable.
Texture* textureFromPngBytes(const void* bytes, size_t size, const std::string& name) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto* b = static_cast<const unsigned char*>(bytes);
  // The signature, then the header chunk: length, "IHDR", width, height (big-endian).
  if (!b || size < 33 || size > kMaxImageBytes || std::memcmp(b, kSignature, 8) != 0 ||
      std::memcmp(b + 12, "IHDR", 4) != 0)
    return nullptr;
  auto be32 = [](const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
  };
  // The width starts at byte 16, after the signature (8), the chunk length (4) and the chunk type
  // (4).
  uint32_t w = be32(b + 16), h = be32(b + 20);
  // Tested before decoding, so a tiny file that declares enormous dimensions costs no pixel
  // memory.
  if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size));
  if (!rw) return nullptr;
  // The 1 makes SDL_image close rw itself, also when loading fails.
  SDL_Surface* surface = IMG_LoadTyped_RW(rw, 1, "PNG");
  if (!surface) return nullptr;
  auto* t = make<Texture>(surface, name);
  if (t->width() == 0) return nullptr;  // conversion failed; the pool frees it
  return t;
}

// The decoded bytes may be a PNG or a gzip or zlib stream holding one; the first two bytes decide.
Texture* textureFromImageData(std::string_view base64, const std::string& name) {
  bool ok = false;
  std::string bytes = decodeBase64(base64, &ok);
  if (!ok || bytes.size() < 2) return nullptr;
  auto first = static_cast<unsigned char>(bytes[0]);
  auto second = static_cast<unsigned char>(bytes[1]);
  bool gzip = first == 0x1F && second == 0x8B;
  // A zlib header has 8 in its low four bits and, read as a big-endian 16-bit number, divides by
  // 31: 0x78 0x9C is 30876 = 31 * 996. A PNG starts with 0x89, whose low bits are 9, so it is not
  // mistaken for one.
  bool zlib = (first & 0x0F) == 8 && ((first << 8) | second) % 31 == 0;
  if (gzip || zlib) {
    bytes = inflateData(bytes, kMaxImageBytes, &ok);
    if (!ok) return nullptr;
  }
  return textureFromPngBytes(bytes.data(), bytes.size(), name);
}

// ------------------------------------------------------------------------------------------
// The system

namespace {

// Keeps the trailing slash: "fx/a.plist" gives "fx/", and a bare file name gives an empty string.
std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The named file wins over the embedded picture, which is decoded only when no file was named or
// neither lookup found it. Returns null if nothing works.
Texture* findTexture(const ParticleConfig& c, const std::string& dir, const std::string& name) {
  TextureCache& cache = Director::get().textures();
  if (!c.textureFile.empty()) {
    // Next to the particle file first, then through the search paths.
    if (!dir.empty() && c.textureFile[0] != '/') {
      std::string beside = dir.back() == '/' ? dir + c.textureFile : dir + "/" + c.textureFile;
      if (Texture* t = cache.get(beside)) return t;
    }
    if (Texture* t = cache.get(c.textureFile)) return t;
  }
  if (!c.textureData.empty())
    return textureFromImageData(c.textureData, c.textureFile.empty() ? name : c.textureFile);
  return nullptr;
}

// With zero variance no random number is drawn, so adding a variance to one property shifts the
// random sequence for the values after it.
float vary(float base, float var) {
  if (var == 0) return base;
  return base + var * Director::get().random().signedUnit();
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Adding 0.5 rounds to nearest, so 0.5 becomes 128. The clamp keeps the cast within a byte.
uint8_t to8(float v) { return uint8_t(clamp01(v) * 255.0f + 0.5f); }

Color4F varyColor(Color4F base, Color4F var) {
  return {clamp01(vary(base.r, var.r)), clamp01(vary(base.g, var.g)), clamp01(vary(base.b, var.b)),
          clamp01(vary(base.a, var.a))};
}

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  Files& files = Director::get().files();
  if (auto text = files.readText(plistFile)) {
    // "Next to the file": its real folder when the lookup gave an absolute path, else the folder
    // part of its name, resolved through the search paths like any asset.
    std::string full = files.fullPath(plistFile);
    // Textures named in the file are looked for in this folder first.
    std::string dir = !full.empty() && full[0] == '/' ? directoryOf(full) : directoryOf(plistFile);
    return createFromText(*text, dir, plistFile);
  }
  Director::get().log("particle file " + plistFile + " not found");
  return createWithConfig(ParticleConfig{});
}

// Unusable text is logged and gives a system with an empty pool, because configure sets the
// particle count of an invalid config to 0.
ParticleSystem* ParticleSystem::createFromText(std::string_view plistText,
                                               const std::string& baseDir,
                                               const std::string& name) {
  std::string why;
  ParticleConfig config = parseParticleConfig(plistText, &why);
  if (!config.valid) {
    Director::get().log("particle file " + name + " unusable: " + why);
    return createWithConfig(config);
  }
  return createWithConfig(config, findTexture(config, baseDir, name));
}

// The texture may be null; the system then still simulates, but draw returns early.
ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture* texture) {
  auto* s = make<ParticleSystem>();
  s->configure(config);
  s->texture_ = texture;
  return s;
}

// Can be called again on a running system: live particles are dropped and the clock restarts. The
// count is clamped here too, since a config may be built in code without the parser.
void ParticleSystem::configure(const ParticleConfig& config) {
  config_ = config;
  if (!config_.valid) config_.maxParticles = 0;
  config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticlesLimit);
  const size_t n = size_t(config_.maxParticles);
  // The buffers are sized for the full pool here, so update and draw need no allocation of their
  // own.
  particles_.assign(n, Particle{});
  vertices_.assign(n * 4, Vertex{});
  indices_.resize(n * 6);
  // The index pattern does not depend on the particles and is written once. Each quad is two
  // triangles sharing the edge from corner 1 to corner 2; the second quad gets 4, 5, 6, 6, 5, 7.
  for (size_t i = 0; i < n; ++i) {
    const int base = int(i * 4);
    int* q = &indices_[i * 6];
    q[0] = base;
    q[1] = base + 1;
    q[2] = base + 2;
    q[3] = base + 2;
    q[4] = base + 1;
    q[5] = base + 3;
  }
  count_ = 0;
  elapsed_ = 0;
  credits_ = 0;
  active_ = config_.valid && n > 0;
}

// Overwrites the configured rate, so resetSystem does not bring the file's value back. NaN and
// infinity become 0.
void ParticleSystem::setEmissionRate(float perSecond) {
  config_.emissionRate = std::isfinite(perSecond) ? std::clamp(perSecond, 0.0f, kValueLimit) : 0;
}

// Ends emission only; particles already alive go on moving in update until their time runs out.
void ParticleSystem::stopSystem() {
  active_ = false;
  credits_ = 0;
}

// Starts over with an empty pool. The old entries need no clearing, because nothing at or beyond
// count_ is read before emitOne refills it.
void ParticleSystem::resetSystem() {
  count_ = 0;
  elapsed_ = 0;
  credits_ = 0;
  active_ = config_.valid && config_.maxParticles > 0;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  // A cleanup (removal) ends the per-frame update; entering a scene again brings it back.
  scheduleUpdate();
}

// The space in which emission points are remembered: the world for Free, the parent for Relative.
// Grouped needs none. emitOne's input and originInverse must both use this same transform, or
// particles would jump.
Affine ParticleSystem::originTransform() const {
  switch (config_.positionType) {
    case PositionType::Free:
      return nodeToWorld();
    case PositionType::Relative:
      return nodeToParent();
    case PositionType::Grouped:
      break;
  }
  return Affine::identity();
}

ParticleSystem::OriginMap ParticleSystem::originInverse() const {
  if (config_.positionType == PositionType::Grouped) return {};
  Affine xf = originTransform();
  // A node squashed to nothing cannot see where it stood; its particles then move with it.
  if (xf.determinant() == 0) return {};
  return {xf.inverse(), true};
}

// For a Free emitter that emitted at world x=100 and now stands at 130, the mapped origin is -30,
// so the particle stays at 100 on screen. Only the origin is mapped: pos is left in node axes, so
// turning the node also turns the particles' travel.
Vec2 ParticleSystem::drawOffset(const Particle& p, const OriginMap& map) const {
  if (!map.used) return p.pos;
  // Where the emitter stood at emission, seen from where it stands now.
  return p.pos + map.inverse.apply(p.origin);
}

// The caller must make sure that count_ is below maxParticles, as the slot at count_ is filled
// without a check. Changes over life are stored as rates per second. Fields of the other emitter
// mode keep old contents, which update does not read.
void ParticleSystem::emitOne(const Affine& originXf) {
  const ParticleConfig& c = config_;
  Particle& p = particles_[size_t(count_)];
  float life = std::max(0.0f, vary(c.life, c.lifeVar));
  p.life = p.timeToLive = life;
  p.origin = originXf.apply({0, 0});
  p.pos = {vary(0, c.sourcePositionVar.x), vary(0, c.sourcePositionVar.y)};

  p.color = varyColor(c.startColor, c.startColorVar);
  Color4F end = varyColor(c.endColor, c.endColorVar);
  // A particle with zero life gets rates of 0 instead of a division by zero, and is removed by the
  // next update that runs.
  const float inv = life > 0 ? 1.0f / life : 0.0f;
  // A channel going from 1 to 0 over a life of 2 seconds changes by -0.5 per second.
  p.deltaColor = {(end.r - p.color.r) * inv, (end.g - p.color.g) * inv, (end.b - p.color.b) * inv,
                  (end.a - p.color.a) * inv};

  p.size = std::max(0.0f, vary(c.startSize, c.startSizeVar));
  float endSize = c.endSize < 0 ? p.size : std::max(0.0f, vary(c.endSize, c.endSizeVar));
  p.deltaSize = (endSize - p.size) * inv;

  p.rotation = vary(c.startSpin, c.startSpinVar);
  p.deltaRotation = (vary(c.endSpin, c.endSpinVar) - p.rotation) * inv;

  const float angle = vary(c.angle, c.angleVar) * kDegToRad;
  if (c.mode == EmitterMode::Gravity) {
    const float speed = vary(c.speed, c.speedVar);
    p.dir = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.radialAccel = vary(c.radialAccel, c.radialAccelVar);
    p.tangentialAccel = vary(c.tangentialAccel, c.tangentialAccelVar);
    // Rotation is in clockwise degrees while atan2 measures counterclockwise, hence the minus:
    // flying straight up gives -90. A motionless particle has no direction and keeps its start
    // spin.
    if (c.rotationIsDir && speed != 0) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
  } else {
    p.radius = vary(c.startRadius, c.startRadiusVar);
    p.deltaRadius = (vary(c.endRadius, c.endRadiusVar) - p.radius) * inv;
    p.angle = angle;
    // Despite the field's name the value stored is in radians per second, matching p.angle.
    p.degreesPerSecond = vary(c.rotatePerSecond, c.rotatePerSecondVar) * kDegToRad;
    // Replaces the position chosen from the source variance above, so in radius mode that spread
    // has no effect.
    p.pos = {std::cos(angle) * p.radius, std::sin(angle) * p.radius};
  }
  ++count_;
}

void ParticleSystem::update(float dt) {
  // Written as a negated comparison so that NaN is rejected along with zero and negative steps.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  const ParticleConfig& c = config_;

  // Age and move the live particles; the dead are swapped out with the last live one.
  for (int i = 0; i < count_;) {
    Particle& p = particles_[size_t(i)];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) {
      // The index stays put, because the particle just moved into this slot has not been aged yet.
      // This keeps the live ones contiguous but changes their drawing order.
      p = particles_[size_t(--count_)];
      continue;
    }
    if (c.mode == EmitterMode::Gravity) {
      Vec2 radial;
      const float dist = p.pos.length();
      // At the exact centre there is no outward direction; radial stays zero and gravity alone
      // accelerates the particle.
      if (dist > 0) radial = p.pos / dist;
      // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
      const Vec2 tangential{-radial.y, radial.x};
      const Vec2 accel = c.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
      // Velocity changes before position, so this frame's acceleration already moves the particle;
      // swapping the two lines would alter the paths.
      p.dir += accel * dt;
      p.pos += p.dir * dt;
      if (c.rotationIsDir && (p.dir.x != 0 || p.dir.y != 0))
        p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
      else
        p.rotation += p.deltaRotation * dt;
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      p.pos = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
      p.rotation += p.deltaRotation * dt;
    }
    // Not clamped here, as rounding may carry a channel slightly past its end value; draw and
    // particle() clamp what they hand out.
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    ++i;
  }

  // Emit what the rate owes for this frame, within the duration and the pool.
  if (active_) {
    double emitTime = dt;
    // A frame that crosses the end of the duration emits for its remaining part only: duration 1,
    // elapsed 0.95 and dt 0.1 leave 0.05 seconds.
    if (c.duration >= 0) emitTime = std::clamp(double(c.duration) - elapsed_, 0.0, double(dt));
    elapsed_ += dt;
    // Fractions carry over between frames. At 25 per second and 60 frames per second, credit grows
    // by about 0.417, so the third frame reaches 1.25, emits one particle and keeps 0.25.
    credits_ += double(c.emissionRate) * emitTime;
    // The small tolerance lets a sum such as ten times 0.1, which can land just under 1, still
    // count as a whole particle.
    if (credits_ >= 1.0 - 1e-9 && count_ < c.maxParticles) {
      // Taken once per frame, so particles emitted together share one origin even if the node
      // moved since the last update.
      const Affine originXf = originTransform();
      while (credits_ >= 1.0 - 1e-9 && count_ < c.maxParticles) {
        emitOne(originXf);
        credits_ -= 1.0;
      }
    }
    // A full pool does not save up a burst for when places free up.
    if (count_ >= c.maxParticles) credits_ = std::min(credits_, 1.0);
    // Comes after emission so that the last slice of the duration is still emitted.
    if (c.duration >= 0 && elapsed_ >= double(c.duration)) stopSystem();
  }

  // Kept last, because removal may drop the final reference to this object. It waits for the live
  // particles to fade out; a system that could not start at all goes on its first update.
  if (autoRemove_ && !active_ && count_ == 0 && parent_) removeFromParent();
}

// An index outside the live range gives a default view. The position is in the node's own space,
// and the colour leaves out the node's opacity.
ParticleSystem::ParticleView ParticleSystem::particle(int i) const {
  ParticleView v;
  if (i < 0 || i >= count_) return v;
  const Particle& p = particles_[size_t(i)];
  v.position = drawOffset(p, originInverse());
  v.size = p.size;
  v.rotation = p.rotation;
  v.color = {clamp01(p.color.r), clamp01(p.color.g), clamp01(p.color.b), clamp01(p.color.a)};
  v.life = p.life;
  v.age = p.life - p.timeToLive;
  return v;
}

void ParticleSystem::draw(DrawContext& ctx, const Affine& world) {
  if (count_ == 0 || !texture_ || texture_->width() == 0) return;
  if (world.determinant() == 0) return;
  // Computed once per draw, since the inverse is the same for the whole batch.
  const OriginMap inverse = originInverse();
  const float opacity = float(opacity_) / 255.0f;
  // The drawing surface premultiplies picture and vertex colour before blending, so a file's
  // "source alpha" factor becomes "one" (the alpha is already in the source colour).
  BlendFunc blend = config_.blend;
  if (blend.src == BlendFunc::kSrcAlpha) blend.src = BlendFunc::kOne;
  int n = 0;
  for (int i = 0; i < count_; ++i) {
    const Particle& p = particles_[size_t(i)];
    const Vec2 centre = drawOffset(p, inverse);
    const float half = p.size * 0.5f;
    // Clockwise spin in a y-up space.
    const float rad = -p.rotation * kDegToRad;
    // Sine and cosine are already scaled by half the size, so the corners need just sums.
    // Unrotated, the top-left is (-half, half); at 90 degrees cs is 0 and sn is -half, which moves
    // it to (half, half), a clockwise turn.
    const float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
    // Corners: top-left, top-right, bottom-left, bottom-right.
    const Vec2 corners[4] = {
        {-cs - sn, -sn + cs}, {cs - sn, sn + cs}, {-cs + sn, -sn - cs}, {cs + sn, sn - cs}};
    static constexpr float kU[4] = {0, 1, 0, 1}, kV[4] = {0, 0, 1, 1};
    const Color4B col{to8(p.color.r), to8(p.color.g), to8(p.color.b), to8(p.color.a * opacity)};
    Vertex* v = &vertices_[size_t(n) * 4];
    for (int k = 0; k < 4; ++k) {
      // The corner is added before the world transform, so the node's scale and rotation act on
      // the particle's size and shape too.
      const Vec2 at = world.apply(centre + corners[k]);
      v[k].x = at.x;
      v[k].y = at.y;
      v[k].color = col;
      v[k].u = kU[k];
      v[k].v = kV[k];
    }
    ++n;
  }
  // Passes only the first n quads; the buffers are longer whenever the pool is not full, and their
  // tail holds stale vertices.
  ctx.drawTriangles(texture_.get(), vertices_.data(), n * 4, indices_.data(), n * 6, blend);
}

}  // namespace eng

// Particle files, emission, motion rules and drawing of particle systems.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/random.h"
#include "engine/render/draw_context.h"
#include "engine/render/particles.h"
#include "engine/render/plist.h"
#include "test_support.h"

namespace eng {
namespace {

using test::EngineTest;

// Remembers every batch drawn.
class RecordingContext : public DrawContext {
 public:
  // One recorded batch. Vertices and indices are copied because drawTriangles receives bare
  // pointers that need not outlive the call; the texture is kept as a pointer, for comparison by
  // identity.
  struct Call {
    Texture* texture;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    BlendFunc blend;
  };
  std::vector<Call> calls;
  void drawTriangles(Texture* t, const Vertex* v, int nv, const int* idx, int ni,
                     BlendFunc blend) override {
    calls.push_back({t, std::vector<Vertex>(v, v + nv), std::vector<int>(idx, idx + ni), blend});
  }
  Size canvasSize() const override { return {kDesignWidth, kDesignHeight}; }
  // Layers are ignored, so anything drawn inside one lands in the same list of calls.
  void pushLayer() override {}
  Texture* popLayer() override { return nullptr; }
};

class ParticlesTest : public EngineTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, as in the other direction its own preparation could replace the
    // asset root chosen here.
    EngineTest::SetUp();
    Director::get().files().setAssetRoot(TEST_DATA_DIR "/particles");
  }
  // A system from a fixture, added to the running scene.
  ParticleSystem* load(const std::string& file) {
    // The path is relative to the asset root. An unreadable file still yields a system that can be
    // added and run, with isLoaded() false, which the failing cases below depend on.
    auto* ps = ParticleSystem::create(file);
    scene->addChild(ps);
    return ps;
  }
  // A system from settings built in the test, added to parent (the scene by default).
  ParticleSystem* add(const ParticleConfig& c, Node* parent = nullptr, Texture* t = nullptr) {
    // A null texture is allowed: such a system still emits and moves, it just draws nothing.
    auto* ps = ParticleSystem::createWithConfig(c, t);
    (parent ? parent : scene)->addChild(ps);
    return ps;
  }
  // One particle emitted at the first frame, living long, drawn 8 points wide.
  static ParticleConfig single() {
    ParticleConfig c;
    // A config built by hand has to be marked valid itself; for files the parser does this.
    c.valid = true;
    c.maxParticles = 1;
    // 1000 a second is about 16 in a frame of 1/60 s, so the first frame is sure to emit, while
    // the pool of one stops it there. With a life of 100 s, particle(0) stays the same particle
    // throughout a test.
    c.emissionRate = 1000;
    c.life = 100;
    c.startSize = 8;
    return c;
  }
};

// --- Reading files ---------------------------------------------------------------------------

struct FileCase {
  const char* file;
  bool loaded;        // the file was understood
  int framesToRun;    // frames of 1/60 s
  int expectedCount;  // live particles afterwards
  bool activeAfter;   // still emitting afterwards
};

TEST_F(ParticlesTest, FilesGiveTheirEmissionOrNothing) {
  // Loading and emitting are judged apart: negative_max.plist is understood yet holds no
  // particles, and huge_max.plist is cut to the engine's limit and fills it within two frames.
  // Files that are not understood must stay empty and inactive.
  const FileCase cases[] = {
      {"gravity.plist", true, 30, 5, true},       // 10 a second for 0.5 s
      {"gravity.plist", true, 90, 10, false},     // 1 s of emission, lives of 2 s
      {"gravity.plist", true, 190, 0, false},     // the last one died at 3 s
      {"radius.plist", true, 60, 1, true},        // the pool holds one
      {"forever.plist", true, 600, 5, true},      // full pool, still emitting after 10 s
      {"default_rate.plist", true, 30, 5, true},  // no rate: 20 particles / 2 s life = 10 a second
      {"embedded.plist", true, 30, 5, true},
      {"missing_texture.plist", true, 30, 5, true},  // moves, draws nothing
      {"negative_max.plist", true, 30, 0, false},
      {"huge_max.plist", true, 2, kMaxParticlesLimit, true},
      {"not_xml.plist", false, 30, 0, false},
      {"truncated.plist", false, 30, 0, false},
      {"wrong_types.plist", false, 30, 0, false},
      {"wrong_type_dict.plist", false, 30, 0, false},
      {"nan.plist", false, 30, 0, false},
      {"root_array.plist", false, 30, 0, false},
      {"empty.plist", false, 30, 0, false},
      {"no-such-file.plist", false, 30, 0, false},
  };
  for (const FileCase& c : cases) {
    // The frame count belongs in the trace because gravity.plist appears three times with
    // different run lengths.
    SCOPED_TRACE(std::string(c.file) + " after " + std::to_string(c.framesToRun) + " frames");
    ParticleSystem* ps = load(c.file);
    // Checked before any frame runs, so the file must have been read by the time create() returns.
    EXPECT_EQ(ps->isLoaded(), c.loaded);
    frames(c.framesToRun);
    EXPECT_EQ(ps->particleCount(), c.expectedCount);
    EXPECT_EQ(ps->isActive(), c.activeAfter);
    // Each row starts with its own system; removing it keeps earlier ones from being updated
    // during the later, longer runs.
    ps->removeFromParent();
  }
}

TEST_F(ParticlesTest, FileValuesAreRead) {
  ParticleSystem* g = load("gravity.plist");
  const ParticleConfig& c = g->config();
  EXPECT_EQ(c.maxParticles, 50);
  EXPECT_EQ(c.mode, EmitterMode::Gravity);
  EXPECT_FLOAT_EQ(c.gravity.y, -50);
  EXPECT_FLOAT_EQ(c.angle, 90);
  EXPECT_EQ(c.blend, BlendFunc::additive());
  EXPECT_EQ(c.positionType, PositionType::Free);
  EXPECT_FLOAT_EQ(c.endColor.b, 1);
  EXPECT_FLOAT_EQ(c.endColor.a, 0);
  EXPECT_EQ(g->texture(), nullptr);

  // The reference points into a system that the scene holds, so it stays usable although no
  // pointer to the system is kept.
  const ParticleConfig& r = load("radius.plist")->config();
  EXPECT_EQ(r.mode, EmitterMode::Radius);
  EXPECT_FLOAT_EQ(r.startRadius, 100);
  EXPECT_FLOAT_EQ(r.endRadius, 0);
  EXPECT_FLOAT_EQ(r.rotatePerSecond, 90);
  EXPECT_EQ(r.blend, BlendFunc::normal());

  ParticleSystem* e = load("embedded.plist");
  // An assertion that ends the test, because the next lines dereference the texture.
  ASSERT_NE(e->texture(), nullptr);
  EXPECT_EQ(e->texture()->width(), 2);
  EXPECT_EQ(e->texture()->alphaAt(1, 1), 255);
}

// One dictionary body and whether it should be accepted; the test adds the surrounding plist and
// dict tags.
struct TextCase {
  const char* what;
  const char* body;  // entries of the root dictionary
  bool valid;
};

TEST(ParticleConfigTest, TypesAndRangesAreChecked) {
  const TextCase cases[] = {
      {"number written as text", "<key>maxParticles</key><string> 12 </string>", true},
      {"integer as real", "<key>maxParticles</key><real>12.9</real>", true},
      {"flag as integer", "<key>rotationIsDir</key><integer>1</integer>", true},
      {"named position type", "<key>positionType</key><string>grouped</string>", true},
      {"unknown position type", "<key>positionType</key><integer>7</integer>", false},
      {"unknown emitter type", "<key>emitterType</key><integer>2</integer>", false},
      {"unknown blend factor", "<key>blendFuncSource</key><integer>5</integer>", false},
      {"infinite value", "<key>speed</key><real>inf</real>", false},
      {"boolean for a number", "<key>speed</key><true/>", false},
      {"array for text", "<key>textureFileName</key><array/>", false},
      {"unknown element", "<key>speed</key><float>1</float>", false},
      {"key without value", "<key>speed</key>", false},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = std::string("<plist><dict>") + c.body + "</dict></plist>";
    std::string why;
    ParticleConfig config = parseParticleConfig(text, &why);
    EXPECT_EQ(config.valid, c.valid) << why;
    // The reason must be filled exactly when the config is refused: an accepted one may not leave
    // a message behind.
    EXPECT_EQ(why.empty(), c.valid);
  }
  // The table checks acceptance alone, so this parse looks at the resulting values. Note the
  // difference for numbers: an infinite speed is refused above, while a finite 5e9 is accepted and
  // cut to 1e6.
  ParticleConfig c = parseParticleConfig(
      "<plist><dict><key>maxParticles</key><string>12</string><key>rotationIsDir</key>"
      "<integer>1</integer><key>speed</key><real>5e9</real><key>positionType</key>"
      "<string>grouped</string></dict></plist>");
  EXPECT_EQ(c.maxParticles, 12);
  EXPECT_TRUE(c.rotationIsDir);
  EXPECT_FLOAT_EQ(c.speed, 1e6f);  // kept in range
  EXPECT_EQ(c.positionType, PositionType::Grouped);
}

TEST(PlistTest, ReadsNestedValuesAndRejectsBrokenOnes) {
  auto v = parsePlist(
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><array><integer>-3"
      "</integer><real> 2.5 </real><false/><string>x &amp; y</string></array><key>d</key>"
      "<dict><key>k</key><data>QUJD</data></dict><key>a</key><true/></dict></plist>");
  ASSERT_TRUE(v);
  ASSERT_EQ(v->type, PlistValue::Type::Dict);
  // The key "a" occurs twice and both entries are kept in file order, which makes three. dict[0]
  // is therefore the first "a", the array, while find("a") returns the later one, the boolean.
  ASSERT_EQ(v->dict.size(), 3u);
  const PlistValue& arr = v->dict[0].value;
  ASSERT_EQ(arr.array.size(), 4u);
  EXPECT_EQ(arr.array[0].number, -3);
  EXPECT_EQ(arr.array[1].number, 2.5);
  EXPECT_EQ(arr.array[2].type, PlistValue::Type::Bool);
  EXPECT_EQ(arr.array[3].text, "x & y");
  // Data elements keep their text as written; turning base64 into bytes is left to the code that
  // uses the value.
  EXPECT_EQ(v->find("d")->find("k")->text, "QUJD");
  EXPECT_EQ(v->find("a")->type, PlistValue::Type::Bool);  // the last of a repeated key

  // The tags are balanced, so an unclosed element is not the reason for refusal; nesting this deep
  // has to be turned down as well.
  std::string deep;
  for (int i = 0; i < 80; ++i) deep += "<array>";
  for (int i = 0; i < 80; ++i) deep += "</array>";
  const char* broken[] = {"",
                          "<plist>",
                          "<plist></plist>",
                          "<dict><string>x</string></dict>",
                          "<integer>12a</integer>",
                          "<real></real>",
                          "<plist><true/><true/></plist>",
                          deep.c_str()};
  for (const char* text : broken) {
    std::string why;
    // Broken text must both give no value and explain why, since a caller can report nothing but
    // this message.
    EXPECT_FALSE(parsePlist(text, &why)) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
}

// --- Embedded pictures -----------------------------------------------------------------------

// PNG bytes of a w x h picture, written by SDL_image.
std::string pngBytes(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
  // The memory stream cannot grow, so the 64 KiB buffer has to hold the whole file. That is plenty
  // for the pictures of a few pixels used here, but larger ones would need more.
  std::vector<char> buf(1 << 16);
  SDL_RWops* rw = SDL_RWFromMem(buf.data(), int(buf.size()));
  // The last argument 0 leaves the stream open, because its position is still needed: after
  // writing from the start it equals the number of bytes in the PNG.
  IMG_SavePNG_RW(s, rw, 0);
  auto n = size_t(SDL_RWtell(rw));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return std::string(buf.data(), n);
}

std::string base64(const std::string& bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Takes whole groups of three bytes. Writing i + 2 < size, rather than subtracting from the
  // size, avoids wrapping below zero for strings shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // The bytes go through uint8_t first: char may be signed, and a value such as 0x89 would
    // otherwise spread its sign bit over the other two bytes.
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                 uint8_t(bytes[i + 2]);
    // Cuts the 24 bits into four groups of six, highest first. "Man" is 0x4D616E, which gives 19,
    // 22, 5, 46 and so "TWFu".
    for (int k = 3; k >= 0; --k) out += kAlphabet[(n >> (6 * k)) & 63];
  }
  // One or two bytes are left over. One byte gives two letters and "==", so "M" becomes "TQ==";
  // two bytes give three letters and a single "=".
  if (i < bytes.size()) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string zlibBytes(const std::string& raw) {
  // compressBound gives the largest size the result can need. compress takes n as the room
  // available and overwrites it with the length used, so the string is trimmed to n afterwards.
  uLongf n = compressBound(uLong(raw.size()));
  std::string out(n, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(raw.data()),
           uLong(raw.size()));
  out.resize(n);
  return out;
}

TEST_F(ParticlesTest, EmbeddedPicturesDecodeOrGiveNothing) {
  const std::string png = pngBytes(3, 2);
  const std::string zlib = zlibBytes(png);
  std::string wrapped = base64(png);
  wrapped.insert(10, "\n   ");  // line breaks inside the data are allowed
  // The same PNG arrives plain, with line breaks and compressed, so the decoder must recognise by
  // content which form it has. The other rows break one stage at a time: base64, compression or
  // the picture itself.
  struct Case {
    const char* what;
    std::string text;
    bool decodes;
  } cases[] = {
      {"raw PNG", base64(png), true},
      {"PNG with line breaks", wrapped, true},
      {"zlib PNG", base64(zlib), true},
      {"truncated zlib", base64(zlib.substr(0, zlib.size() / 2)), false},
      {"truncated PNG", base64(png.substr(0, 40)), false},
      {"not a picture", base64("hello there, this is text and not a picture at all"), false},
      {"not base64", "@@@@", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Texture* t = textureFromImageData(c.text, "embedded");
    EXPECT_EQ(t != nullptr, c.decodes);
    if (t) {
      EXPECT_EQ(t->width(), 3);
    }
  }
  // A picture claiming an enormous size is refused before any decoding.
  std::string big = png;
  // Byte 16 is the highest byte of the width in a PNG: 8 bytes of signature, 4 of length and 4 of
  // chunk type come before it. The width of 3 turns into 0x7F000003, over two thousand million
  // pixels.
  big[16] = 0x7F;
  EXPECT_EQ(textureFromPngBytes(big.data(), big.size(), "big"), nullptr);
  bool ok = true;
  // 5000 bytes against a limit of 1000: going over it gives an empty string and clears ok, not the
  // first 1000 bytes.
  EXPECT_EQ(inflateData(zlibBytes(std::string(5000, 'x')), 1000, &ok), "");
  EXPECT_FALSE(ok);
}

TEST_F(ParticlesTest, PictureFileIsFoundNextToTheParticleFile) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  auto dir =
      std::filesystem::temp_directory_path() / ("biscuit_particles_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "fx");
  {
    // Both streams are temporaries, closed at the end of their statements, so the files are
    // complete on disk before the system reads them.
    std::ofstream(dir / "fx" / "dot.png", std::ios::binary) << pngBytes(3, 3);
    std::ofstream(dir / "fx" / "spark.plist")
        << "<plist><dict><key>maxParticles</key><integer>3</integer><key>textureFileName</key>"
           "<string>dot.png</string></dict></plist>";
  }
  // The root is the parent of fx, and the plist names "dot.png" without a folder. The picture can
  // be found only by looking beside the plist, not in the root.
  Director::get().files().setAssetRoot(dir.string());
  ParticleSystem* ps = ParticleSystem::create("fx/spark.plist");
  ASSERT_NE(ps->texture(), nullptr);
  EXPECT_EQ(ps->texture()->width(), 3);
  std::filesystem::remove_all(dir);
}

// --- Emission over time ----------------------------------------------------------------------

TEST_F(ParticlesTest, StopLetsLiveParticlesFinishAndResetStartsOver) {
  ParticleSystem* ps = load("gravity.plist");
  seconds(0.5);
  ASSERT_EQ(ps->particleCount(), 5);
  ps->stopSystem();
  EXPECT_FALSE(ps->isActive());
  seconds(1.0);
  EXPECT_EQ(ps->particleCount(), 5);  // no new ones; the old ones live 2 s
  // 2.6 s have passed in all. The last particle was emitted at about 0.5 s and lived 2 s, so it is
  // gone by 2.5 s.
  seconds(1.1);
  EXPECT_EQ(ps->particleCount(), 0);

  ps->resetSystem();
  EXPECT_TRUE(ps->isActive());
  seconds(0.5);
  EXPECT_EQ(ps->particleCount(), 5);
  ps->resetSystem();  // a restart clears the live ones
  EXPECT_EQ(ps->particleCount(), 0);
  // Emission fills the first second with 10 particles and then ends. At 1.5 s none has reached its
  // life of 2 s, so the count shows the whole emission.
  seconds(1.5);
  EXPECT_EQ(ps->particleCount(), 10);  // the full duration again
  EXPECT_FALSE(ps->isActive());
}

TEST_F(ParticlesTest, StoppedAtCreationEmitsOnlyAfterARestartForTheNewDuration) {
  ParticleSystem* ps = load("forever.plist");
  // Stopped before any frame has run, so nothing was emitted, and time passing must not start it
  // again.
  ps->stopSystem();
  seconds(1);
  EXPECT_EQ(ps->particleCount(), 0);
  // Replaces the endless duration of the file; it is set before the restart so that the new run is
  // measured against it.
  ps->setDuration(0.5f);
  ps->resetSystem();
  seconds(0.25);
  EXPECT_TRUE(ps->isActive());
  EXPECT_EQ(ps->particleCount(), 5);
  seconds(0.5);
  EXPECT_FALSE(ps->isActive());
  // 1.25 s after the restart: emission ended at 0.5 s and lives last 0.5 s, so the last particle
  // died at about 1 s.
  seconds(0.5);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticlesTest, NothingMovesWhileTheSystemIsNotRunning) {
  // The Ptr is the owner while the node has no parent; without it the node could be released
  // during the frames that follow.
  Ptr<Node> offStage(Node::create());  // not in the scene yet
  ParticleSystem* ps = add(single(), offStage.get());
  seconds(1);
  EXPECT_EQ(ps->particleCount(), 0);
  scene->addChild(offStage.get());
  frames(1);
  EXPECT_EQ(ps->particleCount(), 1);
  // Removed with cleanup and added again: it picks up where it was.
  offStage->removeFromParent();
  scene->addChild(offStage.get());
  frames(1);
  // A particle has age 0 in the frame that emits it. One more frame after the return makes 1/60 s,
  // whereas a system that had started over would show 0.
  EXPECT_NEAR(ps->particle(0).age, 1.0f / 60, 1e-5);
}

TEST_F(ParticlesTest, AutoRemoveWaitsForTheLastParticle) {
  ParticleSystem* burst = load("gravity.plist");
  burst->setAutoRemoveOnFinish(true);
  // Finishing takes the system out of its parent, which may have been its last owner. The extra
  // reference keeps it alive so that parent() can still be asked.
  Ptr<ParticleSystem> keepBurst(burst);
  ParticleSystem* stream = load("forever.plist");
  stream->setAutoRemoveOnFinish(true);
  Ptr<ParticleSystem> keepStream(stream);

  seconds(2.5);  // emission over at 1 s, particles alive until 3 s
  EXPECT_EQ(burst->parent(), scene);
  seconds(0.6);
  EXPECT_EQ(burst->parent(), nullptr);

  EXPECT_EQ(stream->parent(), scene);  // emits forever
  // With endless emission the pool never empties by itself. After the stop the youngest particles
  // last another 0.5 s, so the system is still there at 0.4 s and gone at 0.6 s.
  stream->stopSystem();
  seconds(0.4);
  EXPECT_EQ(stream->parent(), scene);  // its lives are 0.5 s
  seconds(0.2);
  EXPECT_EQ(stream->parent(), nullptr);
}

TEST_F(ParticlesTest, SameSeedGivesTheSameParticles) {
  auto run = [this] {
    // Seeding inside run makes both calls draw the same random numbers in the same order.
    Director::get().random().seed(42);
    ParticleConfig c = single();
    c.maxParticles = 20;
    c.emissionRate = 60;
    c.speed = 50;
    c.speedVar = 40;
    c.angleVar = 180;
    c.startColorVar = {0.5f, 0.5f, 0.5f, 0};
    ParticleSystem* ps = add(c);
    // 0.25 s at 60 a second gives 15 particles, below the pool of 20, so the pool does not limit
    // the result. With three values for each, 45 numbers are compared.
    seconds(0.25);
    std::vector<float> values;
    for (int i = 0; i < ps->particleCount(); ++i)
      values.insert(values.end(), {ps->particle(i).position.x, ps->particle(i).position.y,
                                   ps->particle(i).color.r});
    // The first system has to leave before the second run, or both would emit and share the random
    // numbers.
    ps->removeFromParent();
    return values;
  };
  std::vector<float> first = run();
  EXPECT_EQ(first.size(), 15u * 3);
  // Compared exactly, without tolerance: the same seed and the same frame steps must give
  // identical floats.
  EXPECT_EQ(first, run());
  EXPECT_NE(first[0], first[3]);  // the variances do vary
}

// --- Motion rules ----------------------------------------------------------------------------

TEST_F(ParticlesTest, GravityModeFollowsSpeedAngleAndGravity) {
  ParticleConfig c = single();
  c.speed = 100;
  c.angle = 90;
  c.gravity = {0, -50};
  ParticleSystem* ps = add(c);
  frames(61);  // emitted on the first frame, then 1 s of motion
  Vec2 p = ps->particle(0).position;
  EXPECT_NEAR(p.x, 0, 1e-3);
  // The formula gives 75. Moving in 60 steps can differ from it by about 50 / 60 / 2 = 0.42, hence
  // the wide tolerance of 1.
  EXPECT_NEAR(p.y, 100 - 25, 1.0);  // v t + g t^2 / 2

  ParticleConfig turning = single();
  turning.speed = 100;
  turning.tangentialAccel = 200;  // counter-clockwise push around the emitter
  turning.radialAccel = 100;      // and outwards
  ParticleSystem* t = add(turning);
  // After 0.5 s of motion speed alone would reach x = 50. The two pushes turn with the particle's
  // position around the emitter, so the test checks the direction of their effect instead of exact
  // numbers.
  frames(31);
  Vec2 q = t->particle(0).position;
  EXPECT_GT(q.y, 5);
  EXPECT_GT(q.x, 50 + 5);  // further than speed alone
}

TEST_F(ParticlesTest, RadiusModeCirclesFromMaxToMinRadius) {
  ParticleSystem* ps = load("radius.plist");
  // A quarter of the 2 s life: the radius falls from 100 to 75 and 90 degrees a second gives 45
  // degrees, so x and y are both about 53.03.
  frames(1 + 30);  // 0.5 s of life: 45 degrees turned, radius 100 -> 75
  ParticleSystem::ParticleView v = ps->particle(0);
  EXPECT_NEAR(v.position.x, 75 * std::cos(std::numbers::pi / 4), 0.05);
  EXPECT_NEAR(v.position.y, 75 * std::sin(std::numbers::pi / 4), 0.05);
  EXPECT_NEAR(v.size, 4 + 8 * 0.25f, 1e-3);  // 4 -> 12 over 2 s
  EXPECT_NEAR(v.rotation, 45, 1e-2);         // 0 -> 180 over 2 s
}

TEST_F(ParticlesTest, ColourAndSizeChangeOverLife) {
  ParticleSystem* ps = load("gravity.plist");
  // 10 a second means one particle every 6 frames, so the first appears on frame 6. Sixty frames
  // later it is at half of its 2 s life, where the colours stand midway between start and end.
  frames(6 + 60);  // the first particle is a second old
  ParticleSystem::ParticleView v = ps->particle(0);
  EXPECT_NEAR(v.age, 1, 1e-3);
  EXPECT_NEAR(v.color.r, 0.5, 1e-3);
  EXPECT_NEAR(v.color.b, 0.5, 1e-3);
  EXPECT_NEAR(v.color.a, 0.5, 1e-3);
  EXPECT_FLOAT_EQ(v.size, 8);  // finish size -1 keeps the start size
}

struct PositionTypeCase {
  PositionType type;
  Vec2 expectedWorld;  // the particle after emitter and parent moved
};

// The emitter moves by 100 in x and its parent by 50 in y after the particle was emitted at (100,
// 100). Each type picks up a different part of these moves, so the three expected points are all
// different.
TEST_F(ParticlesTest, PositionTypeDecidesWhoParticlesFollow) {
  const PositionTypeCase cases[] = {
      {PositionType::Free, {100, 100}},      // stays where it was emitted
      {PositionType::Relative, {100, 150}},  // follows the parent only
      {PositionType::Grouped, {200, 150}},   // moves with the emitter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.type));
    Node* holder = Node::create();
    scene->addChild(holder);
    ParticleConfig config = single();
    config.positionType = c.type;
    ParticleSystem* ps = add(config, holder);
    ps->setPosition(100, 100);
    // The particle has to exist before the moves, otherwise it would be emitted at the new place
    // and the types could not be told apart.
    frames(2);
    ps->setPosition(200, 100);
    holder->setPosition(0, 50);
    // No frame runs after the moves, so the position must follow the present transforms when it is
    // asked for. For Free, the emitter now stands at (200, 150) and the particle is (-100, -50)
    // from it, which leads back to (100, 100).
    Vec2 world = ps->toWorld(ps->particle(0).position);
    EXPECT_NEAR(world.x, c.expectedWorld.x, 1e-3);
    EXPECT_NEAR(world.y, c.expectedWorld.y, 1e-3);
    holder->removeFromParent();
  }
}

// --- Drawing ---------------------------------------------------------------------------------

TEST_F(ParticlesTest, DrawsOneBatchOfQuadsScaledWithTheNode) {
  Texture* dot = textureFromImageData(base64(pngBytes(4, 4)), "dot");
  ASSERT_NE(dot, nullptr);
  ParticleConfig c = single();
  c.maxParticles = 3;
  c.emissionRate = 3 * 60;  // all three on the first frame
  c.speed = 40;
  c.angle = 90;
  c.startColor = c.endColor = {1, 0.5f, 0, 0.5f};
  c.blend = BlendFunc::additive();
  ParticleSystem* ps = add(c, nullptr, dot);
  ps->setPosition(500, 300);
  ps->setScale(2);
  frames(1 + 60);  // 40 points up in the node, 80 on the canvas

  RecordingContext ctx;
  scene->visit(ctx, Affine::identity());
  // Three particles must share a single call: 3 x 4 corners and 3 x 6 indices, two triangles for
  // each quad.
  ASSERT_EQ(ctx.calls.size(), 1u);
  const auto& call = ctx.calls[0];
  EXPECT_EQ(call.texture, dot);
  ASSERT_EQ(call.vertices.size(), 12u);
  ASSERT_EQ(call.indices.size(), 18u);
  // The source colour is premultiplied by the surface, so "source alpha" becomes "one".
  EXPECT_EQ(call.blend, (BlendFunc{BlendFunc::kOne, BlendFunc::kOne}));
  // Corners 0 and 3 are opposite each other, so their average is the centre of the quad and their
  // difference its size. The centre lies at 300 + 40 x 2 = 380.
  const Vertex& tl = call.vertices[0];
  const Vertex& br = call.vertices[3];
  EXPECT_NEAR((tl.x + br.x) / 2, 500, 1e-2);
  EXPECT_NEAR((tl.y + br.y) / 2, 380, 0.5);
  EXPECT_NEAR(br.x - tl.x, 16, 1e-3);  // 8 points wide, scaled by 2
  EXPECT_NEAR(tl.y - br.y, 16, 1e-3);
  // The texture's v starts at the top of the picture while y grows upwards, so the corner with the
  // larger y has v = 0.
  EXPECT_EQ(tl.u, 0);
  EXPECT_EQ(tl.v, 0);
  EXPECT_EQ(br.u, 1);
  EXPECT_EQ(br.v, 1);
  // 0.5 x 255 = 127.5 rounds up to 128. Red stays at 255 although alpha is half, so the vertex
  // colour itself is not premultiplied.
  EXPECT_EQ(tl.color, (Color4B{255, 128, 0, 128}));

  // A missing picture draws nothing.
  ps->setTexture(nullptr);
  RecordingContext none;
  scene->visit(none, Affine::identity());
  EXPECT_TRUE(none.calls.empty());
}

TEST_F(ParticlesTest, SpinTurnsTheQuadClockwise) {
  Texture* dot = textureFromImageData(base64(pngBytes(4, 4)), "dot");
  ParticleConfig c = single();
  // Equal start and end values hold the rotation at 90 degrees, whatever the age of the particle.
  c.startSpin = c.endSpin = 90;
  ParticleSystem* ps = add(c, nullptr, dot);
  frames(1);
  RecordingContext ctx;
  ps->visit(ctx, Affine::identity());
  ASSERT_EQ(ctx.calls.size(), 1u);
  // The picture's top-left corner turns to the top-right.
  EXPECT_NEAR(ctx.calls[0].vertices[0].x, 4, 1e-3);
  EXPECT_NEAR(ctx.calls[0].vertices[0].y, 4, 1e-3);
}

TEST_F(ParticlesTest, StartAndEndColourApplyToNewParticles) {
  ParticleSystem* ps = load("gravity.plist");
  // Set before the first frame, so no particle carries the colours of the file. Start and end are
  // the same, which makes the expected colour independent of the particle's age.
  ps->setStartColor({0, 1, 0, 1});
  ps->setEndColor({0, 1, 0, 1});
  seconds(0.5);
  ASSERT_GT(ps->particleCount(), 0);
  Color4F col = ps->particle(0).color;
  EXPECT_FLOAT_EQ(col.r, 0);
  EXPECT_FLOAT_EQ(col.g, 1);
  EXPECT_FLOAT_EQ(col.a, 1);
}

}  // namespace
}  // namespace eng

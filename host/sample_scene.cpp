/*
 * Builds the whole scene in one pass: small helpers paint textures pixel by pixel, and
 * createSampleScene places nodes at fixed points of a 1136 x 640 layout. Movement afterwards comes
 * from endlessly repeated actions, a timed snapshot callback and two input listeners. The callback
 * and the touch handlers hold plain pointers to nodes, so those nodes must live as long as the
 * handlers can run. Children go in after what they should cover, except where an explicit order is
 * given.
 */
#include "host/sample_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/paint.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"
#include "engine/input/events.h"
#include "engine/platform/files.h"
#include "engine/render/clipping_node.h"
#include "engine/render/label.h"
#include "engine/render/node_grid.h"
#include "engine/render/particles.h"
#include "engine/render/progress_timer.h"
#include "engine/render/render_texture.h"

namespace host {

namespace {

using eng::Color3B;
using eng::Color4B;
using eng::Vec2;

// Clamping comes first because converting a float outside 0..255 to uint8_t is undefined. The
// fraction is dropped: 127.5 gives 127.
uint8_t byte(float v) { return uint8_t(std::clamp(v, 0.0f, 255.0f)); }

// A soft round blob of colour c with an anti-aliased edge.
eng::Texture* disc(int size, Color3B c, const char* name, float softness = 1.5f) {
  // Serves as both the radius and the centre coordinate, so the blob touches all four sides.
  float r = float(size) / 2;
  return eng::paintTexture(size, size, name, [=](int x, int y) {
    // Adding half a pixel measures from the pixel's centre, which keeps the blob symmetric.
    float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
    // Alpha falls from 1 to 0 over the last softness pixels inside the radius. With size 32 and
    // softness 12, pixels within 4 of the centre are opaque and the fade ends at 16.
    float a = std::clamp((r - d) / softness, 0.0f, 1.0f);
    return Color4B{c.r, c.g, c.b, byte(a * 255)};
  });
}

// A paw print: a pad and four toes.
eng::Texture* paw(int size) {
  float s = float(size);
  // Centres and radii are fractions of the picture's side, so the shape scales with size.
  struct Blob {
    float x, y, r;
  };
  const Blob blobs[] = {{0.5f, 0.66f, 0.24f},
                        {0.22f, 0.36f, 0.11f},
                        {0.4f, 0.2f, 0.11f},
                        {0.6f, 0.2f, 0.11f},
                        {0.78f, 0.36f, 0.11f}};
  // Capturing by value copies the blobs array too, so the painter does not lean on this function's
  // locals.
  return eng::paintTexture(size, size, "sample-paw", [=](int x, int y) {
    float a = 0;
    for (const Blob& b : blobs) {
      float d = std::hypot(float(x) + 0.5f - b.x * s, float(y) + 0.5f - b.y * s);
      // Taking the strongest coverage merges the blobs. The two middle toes overlap slightly
      // (centres 0.2 apart, radii adding up to 0.22), and a sum would make a visible seam of their
      // soft edges.
      a = std::max(a, std::clamp((b.r * s - d) / 1.5f, 0.0f, 1.0f));
    }
    return Color4B{120, 72, 40, byte(a * 255)};
  });
}

// Tries the pack's font, then two system fonts, and falls back to the bare file name, so the
// result is not empty even when no font was found.
std::string fontPath() {
  std::string own = eng::Director::get().files().fullPath("Arial Rounded Bold.ttf");
  if (!own.empty()) return own;
  for (const char* p : {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
                        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"})
    if (eng::Files::exists(p)) return p;
  return "Arial Rounded Bold.ttf";
}

// Looks the font up again on each call. The label has no parent until the caller adds it to one.
eng::Label* label(const std::string& text, float size, Vec2 at, Color3B c = {60, 40, 90}) {
  auto* l = eng::Label::create(text, fontPath(), size);
  l->setPosition(at);
  l->setColor(c);
  return l;
}

// Settings of a gentle, endless fountain of soft dots.
eng::ParticleConfig fountain() {
  eng::ParticleConfig c;
  // The settings are filled in by hand here, so the flag has to be set by hand as well.
  c.valid = true;
  // Room for the longest-lived case: 60 dots a second times at most 2.5 s of life is 150.
  c.maxParticles = 150;
  c.duration = -1;
  c.mode = eng::EmitterMode::Gravity;
  c.emissionRate = 60;
  c.life = 2.0f;
  c.lifeVar = 0.5f;
  c.angle = 90;
  c.angleVar = 20;
  // Against a gravity of 120, a dot sent straight up at 150 peaks after 1.25 s, about 94 units
  // above the source, and is falling again when its 2 s are over.
  c.speed = 150;
  c.speedVar = 30;
  c.gravity = {0, -120};
  c.startSize = 22;
  c.startSizeVar = 6;
  c.endSize = 6;
  c.startSpin = 0;
  c.endSpin = 180;
  c.startColor = {1.0f, 0.35f, 0.55f, 1.0f};
  c.startColorVar = {0, 0.15f, 0.15f, 0};
  c.endColor = {0.3f, 0.45f, 1.0f, 0.1f};
  c.sourcePositionVar = {10, 0};
  c.blend = {eng::BlendFunc::kSrcAlpha, eng::BlendFunc::kOneMinusSrcAlpha};
  return c;
}

// The sample: a scene whose class name shows in traces and picture names.
class SampleScene : public eng::Scene {
 public:
  std::string className() const override { return "SampleScene"; }
};

}  // namespace

// Uses the director's file lookup and event dispatcher while building, so both must be ready
// before the call. The scene is returned without being started.
eng::Scene* createSampleScene() {
  using namespace eng;
  auto* scene = make<SampleScene>();
  auto* layer = Layer::create();
  layer->setName("SampleLayer");
  scene->addChild(layer);

  // Background: a sky-to-grass gradient over the whole canvas.
  auto* bg = Sprite::createWithTexture(eng::paintTexture(284, 160, "sample-bg", [](int, int y) {
    // Dividing by 159, the last row's index, makes t reach exactly 1 there: the colour runs from
    // (250, 240, 255) to (210, 230, 165).
    float t = float(y) / 159.0f;
    return Color4B{byte(250 - 40 * t), byte(240 - 10 * t), byte(255 - 90 * t), 255};
  }));
  // With the anchor in the corner, the fourfold scaling grows the picture from the origin to
  // exactly 1136 x 640.
  bg->setAnchorPoint({0, 0});
  bg->setScale(1136.0f / 284.0f, 640.0f / 160.0f);
  layer->addChild(bg, -10);

  layer->addChild(label("Biscuit engine sample", 40, {568, 600}));
  layer->addChild(
      label("sprites  -  progress  -  waves  -  clipping  -  particles  -  render texture", 18,
            {568, 560}, {90, 80, 120}));

  // Sprites: spinning, tinted and flipped, fading, jumping.
  Texture* pawTex = paw(96);
  auto* spin = Sprite::createWithTexture(pawTex);
  spin->setPosition(120, 440);
  // A full turn ends at the angle it began with, so the repeat shows no jump.
  spin->runAction(act::forever(act::rotateBy(4, 360)));
  layer->addChild(spin);
  auto* tinted = Sprite::createWithTexture(pawTex);
  tinted->setPosition(240, 440);
  // Tint, flip and scale belong to this sprite; the other paws share its texture and keep their
  // look.
  tinted->setColor({255, 120, 160});
  tinted->setFlippedX(true);
  tinted->setScale(1.2f, 0.8f);
  layer->addChild(tinted);
  auto* fader = Sprite::createWithTexture(pawTex);
  fader->setPosition(360, 440);
  fader->runAction(act::forever(act::seq({act::fadeOut(1), act::fadeIn(1)})));
  layer->addChild(fader);
  auto* jumper = Sprite::createWithTexture(disc(48, {255, 200, 60}, "sample-ball"));
  jumper->setPosition(480, 410);
  // The displacement is zero, so each hop of height 60 lands where it started and the ball does
  // not drift.
  jumper->runAction(act::forever(act::jumpBy(1.2f, {0, 0}, 60, 1)));
  layer->addChild(jumper);
  layer->addChild(label("sprites", 20, {300, 360}));

  // Progress bar: fills left to right, again and again.
  auto* frame =
      Sprite::createWithTexture(eng::paintTexture(300, 36, "sample-bar-frame", [](int x, int y) {
        // The border is 3 pixels wide, leaving 294 x 30 inside, exactly the size of the fill
        // picture centred on the same point.
        bool edge = x < 3 || y < 3 || x >= 297 || y >= 33;
        return edge ? Color4B{90, 60, 120, 255} : Color4B{255, 255, 255, 160};
      }));
  frame->setPosition(300, 300);
  layer->addChild(frame);
  auto* fill =
      Sprite::createWithTexture(eng::paintTexture(294, 30, "sample-bar-fill", [](int x, int) {
        float t = float(x) / 293.0f;
        return Color4B{byte(120 + 130 * t), byte(210 - 90 * t), 120, 255};
      }));
  auto* bar = ProgressTimer::create(fill);
  // The midpoint on the left edge and a change rate in x alone make the bar grow rightwards at
  // full height.
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setPosition(300, 300);
  // The full bar rests for half a second before the next round sets it back to 0.
  bar->runAction(act::forever(act::seq({act::progressFromTo(3, 0, 100), act::delay(0.5f)})));
  layer->addChild(bar);
  layer->addChild(label("progress", 20, {300, 260}));

  // Waves grid over a checkerboard.
  auto* grid = NodeGrid::create();
  auto* checker =
      Sprite::createWithTexture(eng::paintTexture(240, 160, "sample-checker", [](int x, int y) {
        // Tiles are 20 pixels wide: pixel (25, 5) is in column 1, row 0, an odd sum, so it is
        // light.
        bool dark = ((x / 20) + (y / 20)) % 2 == 0;
        return dark ? Color4B{80, 150, 220, 255} : Color4B{240, 250, 255, 255};
      }));
  checker->setPosition(790, 430);
  // The picture goes under the grid node, whose waves distort its children; the caption is added
  // to the layer and stays still.
  grid->addChild(checker);
  grid->runAction(act::forever(act::waves(3, 30, 30, 5, 5, true, true)));
  layer->addChild(grid);
  layer->addChild(label("waves grid", 20, {790, 330}));

  // Clipping: moving stripes seen through a round window.
  auto* stencil = Sprite::createWithTexture(disc(150, {255, 255, 255}, "sample-stencil"));
  stencil->setPosition(130, 140);
  auto* clip = ClippingNode::create(stencil);
  auto* stripes =
      Sprite::createWithTexture(eng::paintTexture(400, 200, "sample-stripes", [](int x, int y) {
        // Pixels with equal x + y share a colour, which makes the stripes diagonal.
        bool on = ((x + y) / 16) % 2 == 0;
        return on ? Color4B{255, 140, 90, 255} : Color4B{255, 230, 120, 255};
      }));
  stripes->setPosition(130, 140);
  // The two moves cancel out. Even shifted by 60, the 400-wide stripes span x from -130 to 270 and
  // still cover the round window at 55 to 205.
  stripes->runAction(act::forever(act::seq({act::moveBy(2, {-60, 0}), act::moveBy(2, {60, 0})})));
  clip->addChild(stripes);
  layer->addChild(clip);
  layer->addChild(label("clipping", 20, {130, 40}));

  // Particles: a fountain of soft dots (and the pack's soap bubbles when it is there).
  auto* ps =
      ParticleSystem::createWithConfig(fountain(), disc(32, {255, 255, 255}, "sample-dot", 12));
  ps->setPosition(400, 80);
  layer->addChild(ps);
  // An empty path means the file was not found, so the system is created just when its settings
  // exist.
  if (!Director::get().files().fullPath("bubblesSoap.plist").empty()) {
    auto* bubbles = ParticleSystem::create("bubblesSoap.plist");
    bubbles->setPosition(520, 80);
    layer->addChild(bubbles);
  }
  layer->addChild(label("particles", 20, {460, 40}));

  // Render texture: twice a second a snapshot of a spinning paw with a ring, drawn off-screen.
  auto* rt = RenderTexture::create(220, 160);
  rt->setPosition(790, 150);
  layer->addChild(rt);
  // The captured subtree lives under a hidden holder: not drawn on screen, but itself visible,
  // so the capture shows it.
  auto* holder = Node::create();
  holder->setVisible(false);
  layer->addChild(holder);
  auto* subject = Node::create();
  holder->addChild(subject);
  auto* ring = Sprite::createWithTexture(disc(140, {150, 110, 220}, "sample-ring"));
  // (110, 80) is the middle of the 220 x 160 render texture.
  ring->setPosition(110, 80);
  subject->addChild(ring);
  auto* snapPaw = Sprite::createWithTexture(pawTex);
  snapPaw->setPosition(110, 80);
  subject->addChild(snapPaw);
  scene->schedule(
      [rt, subject, snapPaw](float) {
        // Wrapping at 360 keeps the angle from growing without end: 330 + 30 gives 0. Twelve
        // snapshots make a full turn, in about 6 s.
        snapPaw->setRotation(std::fmod(snapPaw->rotation() + 30.0f, 360.0f));
        rt->begin(true, {255, 255, 255, 90});
        // The visit must stand between begin and end to land in the texture, and it starts at
        // subject, below the hidden holder.
        rt->visitNode(subject);
        rt->end();
      },
      "snapshot", 0.5f);
  layer->addChild(label("render texture", 20, {790, 40}));

  // Input: drag the big paw; the back key ends the program.
  auto* drag = Sprite::createWithTexture(pawTex);
  drag->setPosition(1040, 560);
  drag->setOpacity(220);
  layer->addChild(drag, 10);
  auto* touch = TouchListener::create();
  touch->onBegan = [drag](Touch* t) {
    // The touch position is not compared with the paw's bounds: a touch elsewhere makes the paw
    // jump there. Returning true claims the touch so that its moves follow.
    drag->setPosition(t->location());
    return true;
  };
  touch->onMoved = [drag](Touch* t) { drag->setPosition(t->location()); };
  Director::get().events().add(touch, drag);
  auto* keys = KeyListener::create();
  keys->onReleased = [](Key k) {
    if (k == Key::Back) Director::get().end();
  };
  Director::get().events().add(keys, layer);
  return scene;
}

}  // namespace host

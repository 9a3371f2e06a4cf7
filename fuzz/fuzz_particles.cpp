// libFuzzer target: any bytes through the particle-file loader and the picture loader.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/director.h"
#include "engine/core/ref.h"
#include "engine/render/draw_context.h"
#include "engine/render/particles.h"
#include "engine/render/plist.h"

namespace {

// Touches every vertex so bad values show up under the sanitizers.
class SinkContext : public eng::DrawContext {
 public:
  float sum = 0;
  void drawTriangles(eng::Texture*, const eng::Vertex* v, int nv, const int* idx, int ni,
                     eng::BlendFunc) override {
    for (int i = 0; i < ni; ++i) {
      if (idx[i] < 0 || idx[i] >= nv) __builtin_trap();
      sum += v[idx[i]].x + v[idx[i]].y + float(v[idx[i]].color.a);
    }
  }
  eng::Size canvasSize() const override { return {eng::kDesignWidth, eng::kDesignHeight}; }
  void pushLayer() override {}
  eng::Texture* popLayer() override { return nullptr; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace eng;
  std::string_view text(reinterpret_cast<const char*>(data), size);

  // The property-list reader alone.
  (void)parsePlist(text);

  // A particle system from the bytes, run and drawn for a few frames, moved and restarted.
  {
    Ptr<ParticleSystem> ps(ParticleSystem::createFromText(text, {}, "fuzz"));
    SinkContext ctx;
    for (int frame = 0; frame < 8; ++frame) {
      ps->update(frame == 3 ? 0.5f : 1.0f / 60);
      if (frame == 4) ps->setPosition(30, -20);
      if (frame == 5) ps->resetSystem();
      ps->draw(ctx, Affine::identity());
    }
    for (int i = 0; i < ps->particleCount(); ++i) (void)ps->particle(i);
  }

  // The picture path: the bytes as PNG data, and as embedded (base64) image data.
  (void)textureFromPngBytes(data, size, "fuzz.png");
  (void)textureFromImageData(text, "fuzz-embedded");

  AutoreleasePool::drain();
  return 0;
}

#include "engine/render/render_texture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/renderer.h"

namespace eng {

namespace {

// While a capture runs the pixels it draws over are kept premultiplied, which is what blending
// onto them expects; outside a capture they are straight like every other picture.
uint8_t* at(SDL_Surface* s, int x, int y) {
  return static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
}

void premultiplyPart(SDL_Surface* s, int x0, int y0, int x1, int y1) {
  if (x0 >= x1 || y0 >= y1) return;
  premultiplyPixels(at(s, x0, y0), s->pitch, at(s, x0, y0), s->pitch, x1 - x0, y1 - y0);
}

// Straight pixels a round trip through premultiplied alpha leaves as they are: clear ones of
// no colour and opaque ones.
bool roundTrips(Color4B c) { return c.a == 255 || (c.a == 0 && !c.r && !c.g && !c.b); }

Color4B premultiplied(Color4B c) {
  auto m = [&](uint8_t v) { return uint8_t((unsigned(v) * c.a + 127) / 255); };
  return {m(c.r), m(c.g), m(c.b), c.a};
}

}  // namespace

RenderTexture::RenderTexture(int w, int h) {
  w = std::max(1, w);
  h = std::max(1, h);
  // Clear, it needs no more than one pixel until something is drawn into it: a canvas waiting
  // for its first stroke holds none of its full-window pixels.
  Texture* t = Texture::blank(w, h, "render texture");
  texture_ = t;
  anchor_ = {0.5f, 0.5f};
  size_ = {float(w), float(h)};
  sprite_ = Sprite::createWithTexture(t);
  sprite_->setPosition(float(w) * 0.5f, float(h) * 0.5f);
  addChild(sprite_.get());
}

RenderTexture::~RenderTexture() = default;

void RenderTexture::begin(bool clearFirst, Color4B c) {
  if (capturing_) return;
  SDL_Surface* s = texture_->allPixels();
  if (!s) return;
  renderer_ = Renderer::createForSurface(s, texture_->size());
  if (!renderer_) return;
  capturing_ = true;
  premultiplied_ = {};
  const Box all{0, 0, s->w, s->h};
  // Cleared, every pixel is premultiplied at once.
  if (clearFirst || !roundTrips_) {
    if (!clearFirst) premultiplyPart(s, 0, 0, s->w, s->h);
    premultiplied_ = all;
    roundTrips_ = true;
  }
  renderer_->beginFrame(clearFirst, premultiplied(c));
}

void RenderTexture::premultiplyAlso(Box b) {
  SDL_Surface* s = texture_->surface();
  b = {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, s->w), std::min(b.y1, s->h)};
  if (b.empty()) return;
  Box& p = premultiplied_;
  if (p.empty()) {
    premultiplyPart(s, b.x0, b.y0, b.x1, b.y1);
    p = b;
    return;
  }
  // The union's rows above and below the part done so far, then its sides.
  const Box u{std::min(p.x0, b.x0), std::min(p.y0, b.y0), std::max(p.x1, b.x1),
              std::max(p.y1, b.y1)};
  premultiplyPart(s, u.x0, u.y0, u.x1, p.y0);
  premultiplyPart(s, u.x0, p.y1, u.x1, u.y1);
  premultiplyPart(s, u.x0, p.y0, p.x0, p.y1);
  premultiplyPart(s, p.x1, p.y0, u.x1, p.y1);
  p = u;
}

void RenderTexture::visitNode(Node* node) {
  if (!capturing_ || !node) return;
  SDL_Surface* s = texture_->surface();
  const auto* sprite = dynamic_cast<const Sprite*>(node);
  if (sprite && node->children().empty() && sprite->texture()) {
    // A lone sprite draws inside its picture's quad (a pixel around it for the rounding).
    const Size ts = sprite->texture()->size();
    const Rect r = node->nodeToParent().applyRect(Rect(0, 0, ts.width, ts.height));
    // Corners far away count as just beyond the picture; one not a number, as anywhere.
    auto pixel = [](float f) { return int(std::clamp(f, -1e6f, 1e6f)); };
    const float h = float(s->h);
    if (r.minX() == r.minX() && r.maxX() == r.maxX() && r.minY() == r.minY() &&
        r.maxY() == r.maxY())
      premultiplyAlso({pixel(std::floor(r.minX())) - 1, pixel(std::floor(h - r.maxY())) - 1,
                       pixel(std::ceil(r.maxX())) + 1, pixel(std::ceil(h - r.minY())) + 1});
    else
      premultiplyAlso({0, 0, s->w, s->h});
  } else {
    premultiplyAlso({0, 0, s->w, s->h});  // anything else may draw anywhere
  }
  node->visit(*renderer_, Affine::identity());
}

void RenderTexture::end() {
  if (!capturing_) return;
  renderer_->endFrame(false);
  // The renderer goes with the capture: the copies it made of the pictures drawn and its
  // full-size offscreen layers would otherwise stay as long as this picture does (a photo's
  // render texture lives as long as its scene). A new one for the next capture costs little.
  renderer_.reset();
  capturing_ = false;
  const Box& p = premultiplied_;
  if (!p.empty()) {
    SDL_Surface* s = texture_->surface();
    unpremultiplyPixels(at(s, p.x0, p.y0), s->pitch, p.x1 - p.x0, p.y1 - p.y0);
  }
  // The capture drew nowhere else: whatever it drew over was turned first.
  texture_->markChanged({p.x0, p.y0, p.x1, p.y1});
}

void RenderTexture::renderNow(Node* node, bool clearFirst) {
  if (capturing_) {
    visitNode(node);
    return;
  }
  begin(clearFirst);
  visitNode(node);
  end();
}

void RenderTexture::clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  SDL_Surface* s = texture_->surface();
  if (!s) return;
  if (capturing_) {
    renderer_->clear(premultiplied({r, g, b, a}));
    premultiplied_ = {0, 0, s->w, s->h};
    return;
  }
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, a));
  roundTrips_ = roundTrips({r, g, b, a});
  texture_->markChanged();
}

bool RenderTexture::saveToFile(const std::string& name) {
  bool ok = writePng(name);
  // Every picture the game saves is reported, whether or not it could be written.
  Director::get().gameEvent("file", name + (ok ? " ok" : " failed"));
  return ok;
}

bool RenderTexture::writePng(const std::string& name) {
  SDL_Surface* s = texture_->allPixels();  // the file has every pixel
  if (!s || name.empty()) return false;
  Files& files = Director::get().files();
  std::string dir = files.writableDir();
  if (dir.empty()) return false;
  if (!capturing_) return savePngAtomic(s, dir + "/" + name);
  // Mid-capture: save what has been drawn so far, as straight alpha.
  renderer_->flush();
  SDL_RenderFlush(renderer_->sdl());
  SDL_Surface* copy = SDL_DuplicateSurface(s);
  if (!copy) return false;
  if (const Box& p = premultiplied_; !p.empty())
    unpremultiplyPixels(at(copy, p.x0, p.y0), copy->pitch, p.x1 - p.x0, p.y1 - p.y0);
  bool ok = savePngAtomic(copy, dir + "/" + name);
  SDL_FreeSurface(copy);
  return ok;
}

Texture* RenderTexture::loadSaved(const std::string& name) {
  return Texture::fromFile(Director::get().files().writablePath(name));
}

void RenderTexture::visit(DrawContext& ctx, const Affine& parentWorld) {
  // Drawing itself into itself would read the pixels being written.
  if (capturing_) return;
  Node::visit(ctx, parentWorld);
}

}  // namespace eng

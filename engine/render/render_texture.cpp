#include "engine/render/render_texture.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/render/renderer.h"

namespace eng {

namespace {

// While a capture runs the pixels are kept premultiplied, which is what blending onto them
// expects; outside a capture they are straight like every other picture.
void premultiplyInPlace(SDL_Surface* s) {
  auto* px = static_cast<uint8_t*>(s->pixels);
  premultiplyPixels(px, s->pitch, px, s->pitch, s->w, s->h);
}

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
  if (!clearFirst) premultiplyInPlace(s);
  renderer_->beginFrame(clearFirst, premultiplied(c));
}

void RenderTexture::visitNode(Node* node) {
  if (!capturing_ || !node) return;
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
  unpremultiplyPixels(texture_->surface());
  texture_->markChanged();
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
    return;
  }
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, a));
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
  unpremultiplyPixels(copy);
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

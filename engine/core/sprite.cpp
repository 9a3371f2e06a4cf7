/*
 * Makes sprites and swaps their picture; whichever way a picture is set, it passes through
 * setTexture(Texture*), which keeps texture, name and content size in step.
 */
#include "engine/core/sprite.h"

#include "engine/core/director.h"

namespace eng {

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

Sprite* Sprite::create(const std::string& file) {
  auto* s = make<Sprite>();
  s->setTexture(file);
  return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  auto* s = make<Sprite>();
  s->setTexture(texture);
  return s;
}

Sprite* Sprite::createEmpty(Size size) {
  auto* s = make<Sprite>();
  s->setContentSize(size);
  return s;
}

void Sprite::setTexture(const std::string& file) {
  file_ = file;
  setTexture(Director::get().textures().get(file));
  // The call above stored the texture's own name, so the requested one is restored.
  file_ = file;
}

void Sprite::setTexture(Texture* texture) {
  texture_ = texture;
  file_ = texture ? texture->name() : std::string();
  size_ = texture ? texture->size() : Size{};
}

}  // namespace eng

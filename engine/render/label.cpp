#include "engine/render/label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <utility>

#include "engine/core/director.h"
#include "engine/platform/files.h"

namespace eng {

namespace {

// Open fonts by (path, pixel size); fonts are opened once and kept.
std::map<std::pair<std::string, int>, TTF_Font*>& fonts() {
  static std::map<std::pair<std::string, int>, TTF_Font*> f;
  return f;
}

TTF_Font* openFont(const std::string& name, float size) {
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  std::string path = Director::get().files().fullPath(name);
  if (path.empty()) return nullptr;
  int px = std::max(1, int(std::lround(size)));
  auto key = std::make_pair(path, px);
  auto it = fonts().find(key);
  if (it != fonts().end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path.c_str(), px);
  if (!f) return nullptr;
  TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
  fonts().emplace(key, f);
  return f;
}

}  // namespace

Label::Label(std::string text, std::string font, float size)
    : text_(std::move(text)), font_(std::move(font)), fontSize_(size) {
  render();
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  render();
}

void Label::render() {
  texture_.reset();
  size_ = {};
  if (text_.empty()) return;
  // Wrap length 0: lines break only at the text's own newlines.
  auto draw = [this](float size) -> SDL_Surface* {
    TTF_Font* f = openFont(font_, size);
    return f ? TTF_RenderUTF8_Blended_Wrapped(f, text_.c_str(), SDL_Color{255, 255, 255, 255}, 0)
             : nullptr;
  };
  SDL_Surface* s = draw(fontSize_);
  if (!s) return;
  auto* t = new Texture(s, "label:" + text_);
  texture_ = t;
  t->release();
  size_ = t->size();
  // On a big window the text is drawn again at the window's density, keeping its 1x size.
  const float ppp = Director::get().textures().pixelsPerPoint();
  if (ppp <= 1) return;
  if (SDL_Surface* dense = draw(fontSize_ * ppp)) {
    auto* d = new Texture(dense, "label:" + text_, ppp);
    d->setSize(size_);
    texture_ = d;
    d->release();
  }
}

void Label::closeFonts() {
  for (auto& [key, f] : fonts()) TTF_CloseFont(f);
  fonts().clear();
}

}  // namespace eng

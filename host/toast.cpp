/*
 * Keeps one message with its start and end time and paints it as a rounded box with the text on
 * top. show() only stores the text and times; draw() opens the font and renders the label when it
 * first needs them, then reuses both until the text, the size or the renderer changes. release()
 * drops the font, the label and SDL_ttf together, and a later draw() sets them up again.
 */
#include "host/toast.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/director.h"
#include "engine/platform/files.h"

namespace host {

void showToast(const std::string& text, double seconds) {
  Toast::shared().show(text, seconds, eng::Director::get().time());
}

Toast& Toast::shared() {
  static Toast t;
  return t;
}

Toast::~Toast() { release(); }

void Toast::release() {
  if (label_) SDL_DestroyTexture(label_);
  label_ = nullptr;
  labelOwner_ = nullptr;
  labelText_.clear();
  if (font_) TTF_CloseFont(font_);
  font_ = nullptr;
  fontSize_ = 0;
  // Comes after TTF_CloseFont, since a font must be closed while SDL_ttf is still running, and
  // only balances a TTF_Init that succeeded in ensureFont().
  if (ttfStarted_) TTF_Quit();
  ttfStarted_ = false;
}

void Toast::show(const std::string& text, double seconds, double now) {
  text_ = text;
  start_ = now;
  // A zero or negative duration still gives 0.1 s.
  until_ = now + std::max(0.1, seconds);
}

float Toast::opacity(double now) const {
  if (!isVisible(now)) return 0;
  double left = until_ - now, in = now - start_;
  // The lower of two ramps wins: the opening one starts at 0.2 and is full after 0.12 s (0.12 /
  // 0.15 + 0.2 = 1), the closing one is at 0.5 with 0.2 s left.
  return float(std::clamp(std::min(left / 0.4, in / 0.15 + 0.2), 0.0, 1.0));
}

bool Toast::ensureFont(int px) {
  if (font_ && fontSize_ == px) return true;
  if (font_) TTF_CloseFont(font_);
  font_ = nullptr;
  if (!ttfStarted_) {
    if (TTF_Init() != 0) return false;
    ttfStarted_ = true;
  }
  // The game's own font first, then common system fonts.
  std::vector<std::string> candidates;
  std::string own = eng::Director::get().files().fullPath("Arial Rounded Bold.ttf");
  if (!own.empty()) candidates.push_back(own);
  candidates.push_back("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf");
  candidates.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  candidates.push_back("/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf");
  for (const auto& path : candidates) {
    if ((font_ = TTF_OpenFont(path.c_str(), px))) break;
  }
  // Without a font the size goes back to 0 and font_ stays null, so the next draw() tries the
  // candidates again.
  fontSize_ = font_ ? px : 0;
  // The label was rendered at the old size; with it gone, draw() renders the text anew.
  if (label_) SDL_DestroyTexture(label_);
  label_ = nullptr;
  labelText_.clear();
  return font_ != nullptr;
}

namespace {
// Fills a rounded rectangle as a fan of triangles around its centre.
void fillRounded(SDL_Renderer* r, SDL_FRect box, float radius, SDL_Color c) {
  // A radius above half the shorter side would make the corner arcs overlap.
  radius = std::min({radius, box.w / 2, box.h / 2});
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  v.push_back({{box.x + box.w / 2, box.y + box.h / 2}, c, {0, 0}});
  const int steps = 8;
  const float cx[4] = {box.x + box.w - radius, box.x + radius, box.x + radius,
                       box.x + box.w - radius};
  const float cy[4] = {box.y + radius, box.y + radius, box.y + box.h - radius,
                       box.y + box.h - radius};
  // Corners in order: top-right, top-left, bottom-left, bottom-right (screen y down).
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i <= steps; ++i) {
      // Each corner sweeps 90 degrees in 8 steps, k = 0 starting at the right; the sine is
      // subtracted because screen y grows downwards.
      float a = float(M_PI) / 2 * (float(k) + float(i) / steps);
      v.push_back({{cx[k] + radius * std::cos(a), cy[k] - radius * std::sin(a)}, c, {0, 0}});
    }
  }
  int n = int(v.size()) - 1;
  for (int i = 1; i <= n; ++i) {
    idx.push_back(0);
    idx.push_back(i);
    // Vertex 0 is the centre and 1 to 36 the rim; for i = 36 this gives 1, which closes the fan.
    idx.push_back(i % n + 1);
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(r, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}
}  // namespace

void Toast::draw(SDL_Renderer* r, int w, int h, double now) {
  if (!r || w <= 0 || h <= 0 || !isVisible(now)) return;
  float alpha = opacity(now);
  int px = std::max(12, h / 16);
  bool haveFont = ensureFont(px);
  if (haveFont && (label_ == nullptr || labelOwner_ != r || labelText_ != text_)) {
    // Destroyed only while its own renderer is in use: SDL frees a renderer's textures together
    // with the renderer.
    if (label_ && labelOwner_ == r) SDL_DestroyTexture(label_);
    label_ = nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font_, text_.c_str(), SDL_Color{255, 255, 255, 255});
    if (s) {
      label_ = SDL_CreateTextureFromSurface(r, s);
      labelW_ = s->w;
      labelH_ = s->h;
      SDL_FreeSurface(s);
    }
    labelOwner_ = r;
    labelText_ = text_;
  }
  // Without a label the box width is estimated at 0.6 of the font size per byte of text.
  float tw = label_ ? float(labelW_) : float(px) * 0.6f * float(text_.size());
  float th = label_ ? float(labelH_) : float(px);
  float padX = float(px), padY = float(px) * 0.5f;
  SDL_FRect box{(float(w) - tw) / 2 - padX, float(h) * 0.82f - th / 2 - padY, tw + 2 * padX,
                th + 2 * padY};
  fillRounded(r, box, box.h / 2, SDL_Color{40, 34, 60, uint8_t(215 * alpha)});
  if (label_) {
    SDL_FRect dst{(float(w) - tw) / 2, box.y + padY, tw, th};
    SDL_SetTextureBlendMode(label_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(label_, uint8_t(255 * alpha));
    SDL_RenderCopyF(r, label_, nullptr, &dst);
  }
}

}  // namespace host

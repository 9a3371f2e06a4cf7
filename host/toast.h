// A short friendly message ("Photo saved!") shown over the game for a few seconds.
#pragma once

#include <SDL.h>

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace host {

// Shows text in the window (and in headless pictures) for a few seconds of game time. The
// game's host bridge calls this; without a running host it is only remembered.
void showToast(const std::string& text, double seconds = 2.5);

// The message box: a rounded, translucent dark box with white text near the bottom of the
// picture, fading out at the end. Times are game seconds.
class Toast {
 public:
  Toast() = default;
  ~Toast();
  Toast(const Toast&) = delete;
  Toast& operator=(const Toast&) = delete;
  // The one toast the host draws and showToast fills.
  static Toast& shared();

  void show(const std::string& text, double seconds, double now);
  void hide() { until_ = -1; }
  bool isVisible(double now) const { return !text_.empty() && now < until_; }
  const std::string& text() const { return text_; }
  // Opacity 0..1 at time now (fades out over the last 0.4 s).
  float opacity(double now) const;
  // Draws onto r in its current coordinates, over an area of w x h pixels. Without a usable
  // font only the box is drawn.
  void draw(SDL_Renderer* r, int w, int h, double now);
  // Frees the font and the text picture (before the renderer goes away).
  void release();

 private:
  bool ensureFont(int pixelHeight);
  std::string text_;
  double start_ = 0, until_ = -1;
  TTF_Font* font_ = nullptr;
  int fontSize_ = 0;
  bool ttfStarted_ = false;
  SDL_Texture* label_ = nullptr;
  SDL_Renderer* labelOwner_ = nullptr;
  std::string labelText_;
  int labelW_ = 0, labelH_ = 0;
};

}  // namespace host

// Writing pictures as PNG files that arrive whole or not at all.
#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/platform/files.h"
#include "engine/render/renderer.h"

namespace eng {

namespace {

// An SDL stream that appends everything written to it to a string, so the encoder's output can
// be written with checked writes afterwards.
size_t appendToString(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
  out->append(static_cast<const char*>(data), size * count);
  return count;
}

Sint64 stringSize(SDL_RWops* rw) {
  return Sint64(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
}

Sint64 noSeek(SDL_RWops* rw, Sint64, int) { return stringSize(rw); }

int closeStream(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

bool encodePng(SDL_Surface* s, std::string* out) {
  if (!s || !out) return false;
  out->clear();
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = out;
  rw->size = stringSize;
  rw->seek = noSeek;
  rw->read = nullptr;
  rw->write = appendToString;
  rw->close = closeStream;
  return IMG_SavePNG_RW(s, rw, 1) == 0 && !out->empty();
}

bool savePngAtomic(SDL_Surface* s, const std::string& path) {
  std::string png;
  return !path.empty() && encodePng(s, &png) && Files::writeAtomically(path, png);
}

}  // namespace eng

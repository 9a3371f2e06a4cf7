// Writing pictures as PNG files that arrive whole or not at all.
//
// The encoder is our own over zlib, tuned for a picture saved in the middle of a frame (a photo,
// a painting): a quick deflate level and one cheap row filter make a full-canvas picture about
// 15 ms, where the usual heavy defaults (a high level, a filter tried per row) took 85-100 ms.
// The files stay ordinary 8-bit RGBA PNGs.
#include <SDL.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/render/renderer.h"

namespace eng {

namespace {

constexpr int kDeflateLevel = 2;

void putU32(std::string& out, uint32_t v) {
  const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  out.append(b, 4);
}

// Finishes the chunk openChunk started at start, whose data now ends out: fills in its length
// and appends its CRC.
void closeChunk(std::string& out, size_t start) {
  const size_t length = out.size() - start - 8;
  const uint32_t n = uint32_t(length);
  out[start] = char(n >> 24);
  out[start + 1] = char(n >> 16);
  out[start + 2] = char(n >> 8);
  out[start + 3] = char(n);
  const auto* typeAndData = reinterpret_cast<const Bytef*>(out.data() + start + 4);
  putU32(out, uint32_t(crc32(crc32(0, nullptr, 0), typeAndData, uInt(length + 4))));
}

// Starts a chunk: room for its length, then its type; returns where it starts.
size_t openChunk(std::string& out, const char type[4]) {
  const size_t start = out.size();
  out.append(4, '\0');
  out.append(type, 4);
  return start;
}

// Deflates the RGBA rows, each with the "up" filter (the difference to the row above, which
// turns the flat and vertically smooth areas of drawn pictures into runs of zeros) and the
// first with none, into the end of out.
bool deflateRows(const SDL_Surface* s, std::string& out) {
  z_stream z{};
  if (deflateInit2(&z, kDeflateLevel, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  const size_t rowBytes = size_t(s->w) * 4;
  std::vector<uint8_t> row(rowBytes + 1);
  std::array<uint8_t, 1 << 16> buf;
  bool ok = true;
  for (int y = 0; ok && y < s->h; ++y) {
    const auto* cur = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    if (y == 0) {
      row[0] = 0;
      std::memcpy(row.data() + 1, cur, rowBytes);
    } else {
      const uint8_t* above = cur - s->pitch;
      row[0] = 2;
      for (size_t i = 0; i < rowBytes; ++i) row[i + 1] = uint8_t(cur[i] - above[i]);
    }
    z.next_in = row.data();
    z.avail_in = uInt(row.size());
    const int flush = y + 1 == s->h ? Z_FINISH : Z_NO_FLUSH;
    int rc = Z_OK;
    do {
      z.next_out = buf.data();
      z.avail_out = uInt(buf.size());
      rc = deflate(&z, flush);
      if (rc == Z_STREAM_ERROR) {
        ok = false;
        break;
      }
      out.append(reinterpret_cast<const char*>(buf.data()), buf.size() - z.avail_out);
    } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
  }
  deflateEnd(&z);
  return ok;
}

}  // namespace

bool encodePng(SDL_Surface* s, std::string* out) {
  if (!s || !out) return false;
  out->clear();
  if (s->w <= 0 || s->h <= 0) return false;
  SDL_Surface* rgba = s;
  if (s->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
  }
  const bool locked = SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) == 0;
  out->reserve(size_t(rgba->w) * size_t(rgba->h) / 2 + 64);
  static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  out->append(kSignature, 8);
  size_t at = openChunk(*out, "IHDR");
  putU32(*out, uint32_t(rgba->w));
  putU32(*out, uint32_t(rgba->h));
  // 8 bits a channel, colour with alpha, deflate, adaptive filtering, not interlaced.
  const char header[5] = {8, 6, 0, 0, 0};
  out->append(header, 5);
  closeChunk(*out, at);
  at = openChunk(*out, "IDAT");
  bool ok = deflateRows(rgba, *out);
  closeChunk(*out, at);
  closeChunk(*out, openChunk(*out, "IEND"));
  if (locked) SDL_UnlockSurface(rgba);
  if (rgba != s) SDL_FreeSurface(rgba);
  if (!ok) out->clear();
  return ok;
}

bool savePngAtomic(SDL_Surface* s, const std::string& path) {
  std::string png;
  return !path.empty() && encodePng(s, &png) && Files::writeAtomically(path, png);
}

}  // namespace eng

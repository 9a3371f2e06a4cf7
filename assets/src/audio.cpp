// Loudness, loop joins and MP3 decoding for the pack's sounds.
#include "audio.h"

#include <lame/lame.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace biscuit::assets {

// Measures loudness, judges whether a sound loops cleanly, and moves mono float samples into and
// out of MP3. SeamProblem takes the sound's normal level from Measure and compares windows of the
// same 20 ms length against it. WriteMp3 puts the encoder delay and padding in the LAME tag, and
// DecodeMp3 reads them back to trim what the codec added. The functions share no state, and each
// codec handle lives within one call.
Levels Measure(const Pcm& pcm, int rate) {
  Levels l;
  float peak = 0;
  for (float v : pcm) peak = std::max(peak, std::abs(v));
  l.peakDb = ToDb(peak);
  // At 44100 Hz a block is 882 samples. The floor of 1 keeps the loop below advancing when the
  // rate is under 50.
  const size_t block = std::max<size_t>(1, size_t(rate) / 50);
  std::vector<double> ms;  // mean square of each block
  for (size_t i = 0; i < pcm.size(); i += block) {
    size_t end = std::min(pcm.size(), i + block);
    double s = 0;
    for (size_t k = i; k < end; ++k) s += double(pcm[k]) * pcm[k];
    ms.push_back(s / double(end - i));
  }
  if (ms.empty()) return l;
  const double loudest = *std::max_element(ms.begin(), ms.end());
  // These are mean squares, so a factor of 0.01 is 20 dB. A loudest block of 0.04 puts the gate at
  // 0.0004, and quieter tails and rests don't lower the result.
  const double gate = std::max(loudest * 0.01, 1e-5);  // -20 dB below the loudest, -50 dBFS
  double sum = 0;
  int n = 0;
  for (double m : ms)
    if (m >= gate) sum += m, ++n;
  // When every block is under the gate's floor, n is 0 and rmsDb keeps its default of -200.
  if (n > 0) l.rmsDb = ToDb(std::sqrt(sum / n));
  return l;
}

std::string SeamProblem(const Pcm& pcm, int rate, bool steady) {
  const size_t w = size_t(rate) / 50;  // 20 ms on each side of the join
  // Eight windows, 7056 samples at 44100 Hz, also guarantee that the head and tail windows don't
  // overlap.
  if (pcm.size() < 8 * w) return "too short to loop";
  auto rms = [&](size_t from) {
    double s = 0;
    for (size_t k = from; k < from + w; ++k) s += double(pcm[k]) * pcm[k];
    return std::sqrt(s / double(w));
  };
  const double head = rms(0), tail = rms(pcm.size() - w);
  const double body = std::pow(10.0, Measure(pcm, rate).rmsDb / 20);
  // For a body of 0.1, a steady sound fails below 0.01 (20 dB down) and any other below 0.002
  // (about 34 dB down).
  if (std::min(head, tail) < body * (steady ? 0.1 : 0.02))
    return "silence at the loop join (" + std::to_string(int(ToDb(std::min(head, tail)))) +
           " dBFS against " + std::to_string(int(ToDb(body))) + " dBFS)";
  if (steady && std::max(head, tail) > 2.5 * std::min(head, tail))
    return "level jumps at the loop join";
  // Sample-to-sample change: the join must look like any other step of the sound.
  std::vector<float> steps;
  steps.reserve(pcm.size());
  for (size_t i = 1; i < pcm.size(); ++i) steps.push_back(std::abs(pcm[i] - pcm[i - 1]));
  // Puts the 99.9th percentile in place without a full sort: of 9999 steps, index 9989 is taken,
  // so a few sharp attacks don't set the norm.
  std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000), steps.end());
  const double typical = steps[steps.size() * 999 / 1000];
  const double jump = std::abs(pcm.front() - pcm.back());
  // The 0.01 spares quiet sounds whose typical step is almost zero. With a typical step of 0.02,
  // jumps up to 0.05 pass.
  if (jump > 2 * typical + 0.01) return "click at the loop join";
  return {};
}

bool DecodeMp3(const std::filesystem::path& file, Pcm* out, int* rate) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (data.empty()) return false;
  hip_t hip = hip_decode_init();
  if (!hip) return false;
  hip_set_errorf(hip, nullptr);
  hip_set_msgf(hip, nullptr);
  hip_set_debugf(hip, nullptr);
  std::vector<short> left(1152 * 4), right(1152 * 4);
  out->clear();
  mp3data_struct info{};
  int delay = -1, padding = -1;
  bool ok = true;
  size_t pos = 0;
  const size_t chunk = 1024;
  // Feed the bytes a little at a time, then flush the frames still buffered.
  for (bool feeding = true; ok;) {
    // A call returns at most one frame, while a chunk can complete several. The zero-length calls
    // after the last byte drain the rest until one returns 0.
    size_t len = feeding ? std::min(chunk, data.size() - pos) : 0;
    int n = hip_decode1_headersB(hip, data.data() + pos, len, left.data(), right.data(), &info,
                                 &delay, &padding);
    pos += len;
    if (n < 0) {
      ok = false;
    } else if (n > 0) {
      for (int i = 0; i < n; ++i)
        out->push_back(info.stereo == 2 ? (left[size_t(i)] + right[size_t(i)]) / 65536.f
                                        : left[size_t(i)] / 32768.f);
    } else if (!feeding) {
      break;
    }
    if (pos >= data.size()) feeding = false;
  }
  hip_decode_exit(hip);
  if (!ok || out->empty() || !info.header_parsed) return false;
  *rate = info.samplerate;
  // Both stay -1 without a LAME tag, and the samples are then returned untrimmed.
  if (delay >= 0 && padding >= 0) {
    // mpglib adds 529 samples of its own delay before the encoder's.
    const size_t skip = size_t(delay) + 529, drop = size_t(std::max(0, padding - 529));
    if (skip + drop >= out->size()) return false;
    out->erase(out->end() - long(drop), out->end());
    out->erase(out->begin(), out->begin() + long(skip));
  }
  return true;
}

void WriteMp3(const Pcm& pcm, int rate, const std::filesystem::path& out, int kbps) {
  lame_t l = lame_init();
  lame_set_num_channels(l, 1);
  lame_set_in_samplerate(l, rate);
  lame_set_out_samplerate(l, rate);
  lame_set_mode(l, MONO);
  lame_set_brate(l, kbps);
  lame_set_quality(l, 7);
  lame_set_bWriteVbrTag(l, 1);  // the LAME tag names the encoder delay, so players join loops
  if (lame_init_params(l) < 0) {
    lame_close(l);
    throw std::runtime_error("lame setup failed");
  }
  std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 16384);
  int n = lame_encode_buffer_ieee_float(l, pcm.data(), pcm.data(), static_cast<int>(pcm.size()),
                                        mp3.data(), static_cast<int>(mp3.size()));
  if (n < 0) {
    lame_close(l);
    throw std::runtime_error("lame encode failed");
  }
  int m = lame_encode_flush(l, mp3.data() + n, static_cast<int>(mp3.size()) - n);
  // The first frame was kept free for the tag; fill it in now the length is known.
  unsigned char tag[2880];
  size_t tagSize = lame_get_lametag_frame(l, tag, sizeof tag);
  // The tag overwrites the start of the first encode call's output. It must be fetched after the
  // flush and before lame_close.
  if (tagSize > 0 && tagSize <= static_cast<size_t>(n)) std::copy(tag, tag + tagSize, mp3.begin());
  lame_close(l);
  std::ofstream f(out, std::ios::binary);
  f.write(reinterpret_cast<const char*>(mp3.data()), n + std::max(m, 0));
  if (!f) throw std::runtime_error("cannot write " + out.string());
}

}  // namespace biscuit::assets

// Every sound of the pack: synthesised in code (or spoken by espeak-ng) and encoded with LAME.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "pack.h"

namespace biscuit::assets {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kRate = 44100;

using Pcm = std::vector<float>;

// Deterministic noise: the same samples on every build.
struct Noise {
  uint32_t s;
  explicit Noise(uint32_t seed) : s(seed * 2654435761u + 1) {}
  float operator()() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>((s >> 8) * (1.0 / 8388608.0) - 1.0);
  }
};

struct OnePole {  // low-pass
  double a, y = 0;
  explicit OnePole(double hz) : a(1 - std::exp(-2 * kPi * hz / kRate)) {}
  double operator()(double x) { return y += a * (x - y); }
};

int Len(double sec) { return std::max(1, static_cast<int>(sec * kRate)); }
double Env(double t, double attack, double decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// A bell-like tone added into `out` at time t0 (wrapping around when `wrap` for loops).
void Tone(Pcm& out, double t0, double hz, double dur, double amp, int shape = 0,
          bool wrap = false) {
  int start = static_cast<int>(t0 * kRate), n = Len(dur);
  for (int i = 0; i < n; ++i) {
    int k = start + i;
    if (wrap) k %= static_cast<int>(out.size());
    if (k < 0 || k >= static_cast<int>(out.size())) break;
    double t = static_cast<double>(i) / kRate, ph = hz * t;
    double v;
    switch (shape) {
      case 1:  // triangle
        v = 4 * std::abs(ph - std::floor(ph + 0.5)) - 1;
        break;
      case 2:  // soft square
        v = std::tanh(3 * std::sin(2 * kPi * ph));
        break;
      default:
        v = std::sin(2 * kPi * ph) + 0.3 * std::sin(4 * kPi * ph);
    }
    double e = Env(t, 0.005, dur / 3) * std::min(1.0, (dur - t) * 50);
    out[k] += static_cast<float>(amp * v * e);
  }
}

void Sweep(Pcm& out, double t0, double f0, double f1, double dur, double amp) {
  int start = static_cast<int>(t0 * kRate), n = Len(dur);
  double ph = 0;
  for (int i = 0; i < n && start + i < static_cast<int>(out.size()); ++i) {
    double t = static_cast<double>(i) / n;
    ph += (f0 + (f1 - f0) * t) / kRate;
    out[start + i] +=
        static_cast<float>(amp * std::sin(2 * kPi * ph) * (1 - t) * std::min(1.0, i / 80.0));
  }
}

// Filtered noise with an envelope function of normalised time.
void NoiseBed(Pcm& out, uint32_t seed, double lowHz, double highHz, double amp,
              const std::function<double(double)>& env) {
  Noise nz(seed);
  OnePole lo(highHz), hi(lowHz);
  for (size_t i = 0; i < out.size(); ++i) {
    double x = nz();
    double v = lo(x);
    v -= hi(v);
    out[i] += static_cast<float>(amp * v * env(static_cast<double>(i) / out.size()));
  }
}

// Seamless loop: render extra samples and crossfade the tail over the head.
Pcm Loop(double sec, const std::function<void(Pcm&)>& render) {
  int n = Len(sec), fade = Len(0.25);
  Pcm buf(n + fade, 0.f);
  render(buf);
  Pcm out(buf.begin(), buf.begin() + n);
  for (int i = 0; i < fade; ++i) {
    double t = static_cast<double>(i) / fade;
    out[i] = static_cast<float>(out[i] * t + buf[n + i] * (1 - t));
  }
  return out;
}

void Normalise(Pcm& p, double peak) {
  float m = 0;
  for (float v : p) m = std::max(m, std::abs(v));
  if (m <= 0) return;
  for (float& v : p) v = static_cast<float>(v / m * peak);
}

Pcm Sparkle(int k, double sec) {
  static constexpr double kNotes[5][4] = {{1568, 1976, 2349, 3136},
                                          {1760, 2217, 2637, 3520},
                                          {2093, 2637, 3136, 4186},
                                          {1319, 1661, 1976, 2637},
                                          {1976, 2489, 2960, 3951}};
  Pcm p(Len(sec), 0.f);
  for (int i = 0; i < 4; ++i) Tone(p, i * 0.07, kNotes[(k - 1) % 5][i], 0.5, 0.5);
  NoiseBed(p, 90 + k, 4000, 12000, 0.08, [](double t) { return (1 - t) * (1 - t); });
  return p;
}

// Two cheerful loops: I-V-vi-IV in C (menu) and F (levels), melody over a bouncing bass.
Pcm Music(double sec, int variant) {
  const double beat = sec / 32;  // 8 bars of 4 beats
  const double root = variant == 0 ? 261.63 : 349.23;
  static constexpr int kChords[4][3] = {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}};
  static constexpr int kMelody[2][16] = {{12, 14, 16, 19, 16, 14, 12, 7, 9, 12, 14, 12, 9, 7, 5, 7},
                                         {7, 9, 12, 9, 7, 4, 7, 12, 14, 12, 9, 12, 16, 14, 12, 7}};
  Pcm p(Len(sec), 0.f);
  auto note = [&](int semi) { return root * std::pow(2.0, semi / 12.0); };
  for (int bar = 0; bar < 8; ++bar) {
    const int* ch = kChords[bar % 4];
    for (int b = 0; b < 4; ++b) {
      double t = (bar * 4 + b) * beat;
      Tone(p, t, note(ch[0] - 12) / 2, beat * 0.9, 0.35, 0, true);
      if (b % 2 == 1)
        for (int i = 0; i < 3; ++i) Tone(p, t, note(ch[i]), beat * 0.5, 0.08, 1, true);
      int m = kMelody[variant][(bar % 4) * 4 + b];
      Tone(p, t, note(m + (bar >= 4 ? 0 : 0)), beat * 0.8, 0.22, 1, true);
      if (bar >= 4 && b % 2 == 0) Tone(p, t + beat / 2, note(m + 12), beat * 0.4, 0.08, 0, true);
    }
  }
  // Soft shaker on the off-beats.
  Noise nz(7 + variant);
  for (int k = 0; k < 64; ++k) {
    int s0 = static_cast<int>((k + 0.5) * beat / 2 * kRate);
    for (int i = 0; i < Len(0.04) && s0 + i < static_cast<int>(p.size()); ++i)
      p[s0 + i] += static_cast<float>(0.04 * nz() * (1 - i / (0.04 * kRate)));
  }
  return p;
}

Pcm Synth(const std::string& name, double sec) {
  Pcm p(Len(sec), 0.f);
  auto has = [&](std::string_view s) { return name.find(s) != std::string::npos; };
  auto fall = [](double t) { return std::exp(-t * 6); };
  auto bell = [](double t) { return std::sin(kPi * t); };
  if (has("BGM")) return Music(sec, has("Main") ? 0 : 1);
  if (has("Sparkle_S_")) return Sparkle(name[10] - '0', sec);
  if (has("Shower") || has("shower"))
    return Loop(sec, [](Pcm& b) { NoiseBed(b, 3, 800, 9000, 0.9, [](double) { return 1.0; }); });
  if (has("Dryer"))
    return Loop(sec, [](Pcm& b) {
      NoiseBed(b, 4, 150, 2500, 0.9, [](double) { return 1.0; });
      for (size_t i = 0; i < b.size(); ++i)
        b[i] += static_cast<float>(0.05 * std::sin(2 * kPi * 200 * i / kRate));
    });
  if (has("HairTrimmer"))
    return Loop(sec, [](Pcm& b) {
      for (size_t i = 0; i < b.size(); ++i) {
        double ph = std::fmod(120.0 * i / kRate, 1.0);
        b[i] += static_cast<float>(0.4 * (2 * ph - 1) + 0.15 * std::sin(2 * kPi * 240 * i / kRate));
      }
      NoiseBed(b, 5, 2000, 8000, 0.2, [](double) { return 1.0; });
    });
  if (has("heart_beat")) {
    for (double t = 0.05; t < sec - 0.3; t += 0.8) {
      Sweep(p, t, 90, 45, 0.16, 1.0);
      Sweep(p, t + 0.24, 80, 40, 0.14, 0.7);
    }
    return p;
  }
  if (has("Breathing")) {
    NoiseBed(p, 6, 300, 2500, 1.0, [sec](double t) {
      double cyc = std::fmod(t * sec / 2.75, 1.0);
      return std::pow(std::sin(kPi * cyc), 2) * (cyc < 0.5 ? 0.8 : 1.0);
    });
    return p;
  }
  if (has("Tap") || has("Puzzle")) {
    Sweep(p, 0, has("Puzzle") ? 500 : 1400, has("Puzzle") ? 300 : 900, std::min(sec, 0.08), 1.0);
    if (has("Puzzle")) Tone(p, 0.08, 880, 0.2, 0.4);
    return p;
  }
  if (has("Tool Entry") || has("Dustbeen") || has("particle")) {
    NoiseBed(p, 8, 400, 5000, 1.0, bell);
    if (has("particle"))
      for (int i = 0; i < 5; ++i) Tone(p, 0.1 + i * 0.1, 1200 + 300 * i, 0.4, 0.3);
    return p;
  }
  if (has("pop_up") || has("germstap") || has("pick_up")) {
    Sweep(p, 0, has("germs") ? 300 : 500, has("germs") ? 900 : 1100, std::min(sec, 0.12), 1.0);
    if (has("germs")) NoiseBed(p, 9, 200, 3000, 0.4, fall);
    return p;
  }
  if (has("Drop")) {
    Sweep(p, 0, 1400, 500, 0.09, 1.0);
    Tone(p, 0.09, 700, 0.15, 0.3);
    return p;
  }
  if (has("Camera")) {
    NoiseBed(p, 10, 1000, 9000, 1.0,
             [](double t) { return t < 0.1 ? 1.0 : (t > 0.4 && t < 0.5 ? 0.8 : 0.0); });
    return p;
  }
  if (has("rub") || has("mixing")) {
    double rate = has("towel") ? 4 : (has("mixing") ? 5 : 6);
    NoiseBed(
        p, 11, has("towel") ? 300 : 900, has("towel") ? 3000 : 6000, 1.0, [rate, sec](double t) {
          return 0.3 +
                 0.7 * std::pow(std::sin(kPi * t * sec * rate), 2) * std::min(1.0, (1 - t) * 8);
        });
    return p;
  }
  if (has("pour") || has("oil") || has("Spray")) {
    double lo = has("salt") || has("cakemix") ? 2000 : (has("oil") ? 150 : 500);
    double hi = has("salt") || has("cakemix") ? 10000 : (has("oil") ? 1200 : 5000);
    NoiseBed(p, 12, lo, hi, 1.0,
             [](double t) { return std::min(1.0, t * 10) * std::min(1.0, (1 - t) * 6); });
    if (has("pouring2") || has("oil"))
      for (double t = 0.1; t < sec - 0.2; t += 0.13)
        Sweep(p, t, 500 + std::fmod(t * 777, 400), 900, 0.05, 0.15);
    return p;
  }
  if (has("beep")) {
    Tone(p, 0, 1760, sec, 0.8, 2);
    return p;
  }
  if (has("cutter")) {
    NoiseBed(p, 13, 2000, 12000, 1.0, [](double t) { return std::exp(-t * 25); });
    return p;
  }
  if (has("Niddle")) {
    for (int i = 0; i < 3; ++i) Sweep(p, i * 0.14, 2500, 1500, 0.04, 1.0);
    return p;
  }
  if (has("band_aid")) {
    NoiseBed(p, 14, 1500, 8000, 1.0,
             [](double t) { return t < 0.4 ? t / 0.4 : std::exp(-(t - 0.4) * 20); });
    return p;
  }
  if (has("tweezers")) {
    Tone(p, 0, 2637, 0.25, 0.6);
    Tone(p, 0, 3951, 0.2, 0.3);
    return p;
  }
  if (has("injection")) {
    NoiseBed(p, 15, 300, 3000, 1.0,
             [](double t) { return std::sin(kPi * std::min(1.0, t * 1.5)) * 0.8; });
    Sweep(p, 0.2, 300, 600, 0.8, 0.3);
    return p;
  }
  if (has("eat") || has("drinkGlass")) {
    double step = has("eat") ? 0.22 : 0.45;
    for (double t = 0.02; t < sec - 0.15; t += step) {
      Sweep(p, t, has("eat") ? 250 : 400, has("eat") ? 120 : 700, 0.1, 0.8);
      Pcm n(Len(0.08), 0.f);
      NoiseBed(n, static_cast<uint32_t>(t * 100) + 16, 500, 4000, 0.5, fall);
      for (size_t i = 0; i < n.size() && Len(t) + i < p.size(); ++i) p[Len(t) + i] += n[i];
    }
    return p;
  }
  if (has("oven_close")) {
    Sweep(p, 0, 120, 50, 0.25, 1.0);
    NoiseBed(p, 17, 100, 1500, 0.4, fall);
    return p;
  }
  if (has("oven_open")) {
    Sweep(p, 0, 300, 500, 0.5, 0.6);
    NoiseBed(p, 18, 400, 2000, 0.3, bell);
    return p;
  }
  if (has("oven_ok")) {
    Tone(p, 0, 2093, 0.9, 0.8);
    Tone(p, 0.3, 2093, 0.6, 0.6);
    return p;
  }
  if (has("PaperFlip")) {
    NoiseBed(p, 19, 800, 7000, 1.0, [](double t) { return std::pow(std::sin(kPi * t), 3); });
    return p;
  }
  if (has("LC_S") || has("Title")) {
    static constexpr double kFan[] = {523.25, 659.25, 783.99, 1046.5};
    int count = has("Title") ? 3 : 4;
    double step = has("Title") ? 0.12 : 0.16;
    for (int i = 0; i < count; ++i) Tone(p, i * step, kFan[i], 0.6, 0.5, 1);
    if (!has("Title"))
      for (int i = 0; i < 3; ++i) Tone(p, 0.7, kFan[i + 1], 1.5, 0.35, 1);
    else
      Sweep(p, 0.45, 200, 600, 0.35, 0.6);
    return p;
  }
  // Anything else: a soft chime.
  Tone(p, 0, 1046.5, std::min(sec, 0.8), 0.6);
  Tone(p, 0.1, 1568, std::min(sec, 0.7), 0.4);
  return p;
}

bool ReadWav(const std::filesystem::path& path, Pcm* out, int* rate) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 44 || std::string_view(d.data(), 4) != "RIFF") return false;
  auto u32 = [&](size_t o) {
    return static_cast<uint32_t>(static_cast<unsigned char>(d[o]) |
                                 (static_cast<unsigned char>(d[o + 1]) << 8) |
                                 (static_cast<unsigned char>(d[o + 2]) << 16) |
                                 (static_cast<unsigned char>(d[o + 3]) << 24));
  };
  size_t pos = 12;
  int bits = 16, channels = 1;
  while (pos + 8 <= d.size()) {
    std::string_view id(d.data() + pos, 4);
    uint32_t sz = u32(pos + 4);
    if (id == "fmt ") {
      channels = static_cast<unsigned char>(d[pos + 10]);
      *rate = static_cast<int>(u32(pos + 12));
      bits = static_cast<unsigned char>(d[pos + 22]);
    } else if (id == "data") {
      if (bits != 16 || channels != 1) return false;
      size_t n = std::min<size_t>(sz, d.size() - pos - 8) / 2;
      out->resize(n);
      for (size_t i = 0; i < n; ++i) {
        int16_t v = static_cast<int16_t>(static_cast<unsigned char>(d[pos + 8 + 2 * i]) |
                                         (static_cast<unsigned char>(d[pos + 9 + 2 * i]) << 8));
        (*out)[i] = v / 32768.f;
      }
      return n > 0;
    }
    pos += 8 + sz + (sz & 1);
  }
  return false;
}

// Spoken praise through espeak-ng; false when it is not available.
bool Speak(const std::string& words, const std::filesystem::path& wav, Pcm* out, int* rate) {
  std::string cmd = "espeak-ng -v en-us+f3 -s 140 -p 70 -a 180 -w '" + wav.string() + "' '" +
                    words + "' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return false;
  bool ok = ReadWav(wav, out, rate);
  std::error_code ec;
  std::filesystem::remove(wav, ec);
  return ok;
}

void Encode(const Pcm& pcm, int rate, const std::filesystem::path& out, int kbps) {
  lame_t l = lame_init();
  lame_set_num_channels(l, 1);
  lame_set_in_samplerate(l, rate);
  lame_set_out_samplerate(l, rate);
  lame_set_mode(l, MONO);
  lame_set_brate(l, kbps);
  lame_set_quality(l, 7);
  lame_set_bWriteVbrTag(l, 0);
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
  lame_close(l);
  std::ofstream f(out, std::ios::binary);
  f.write(reinterpret_cast<const char*>(mp3.data()), n + std::max(m, 0));
  if (!f) throw std::runtime_error("cannot write " + out.string());
}

}  // namespace

void MakeSound(const Entry& e, const std::filesystem::path& out, const std::filesystem::path& tmp) {
  static const char* kPraise[7] = {"Great!",    "Well done!", "Super!",  "Yay!",
                                   "Good job!", "Wow!",       "Awesome!"};
  double sec = e.seconds > 0 ? e.seconds : 0.5;
  if (e.file.rfind("Vocal_S_", 0) == 0) {
    int k = std::atoi(e.file.c_str() + 8);
    Pcm v;
    int rate = kRate;
    if (Speak(kPraise[(k - 1 + 7) % 7], tmp / (e.file + ".wav"), &v, &rate)) {
      Normalise(v, 0.708);
      Encode(v, rate, out, 64);
      return;
    }
    Pcm chime = Sparkle(k, sec);
    Normalise(chime, 0.708);
    Encode(chime, kRate, out, 64);
    return;
  }
  Pcm p = Synth(e.file, sec);
  bool music = e.file.find("BGM") != std::string::npos;
  Normalise(p, music ? 0.35 : 0.708);
  Encode(p, kRate, out, music ? 96 : 64);
}

}  // namespace biscuit::assets

// Every sound of the pack: synthesised in code (praise spoken by festival with a natural HTS
// voice, brightened with sox), levelled to one loudness and encoded with LAME (gapless tag).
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

#include "audio.h"
#include "pack.h"

namespace biscuit::assets {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kRate = 44100;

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

// Brings a sound to its loudness (gated RMS, see audio.h) and rounds its peaks off softly below
// the ceiling. Sample by sample, so a loop still joins where it joined.
void Master(Pcm& p, double rmsDb) {
  const double ceiling = std::pow(10.0, kPeakCeilingDb / 20), knee = ceiling * 0.6;
  auto limit = [&](double x) {
    double a = std::abs(x);
    if (a <= knee) return x;
    double y = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
    return x < 0 ? -y : y;
  };
  const Pcm raw = p;
  double gain = 1;
  for (int pass = 0; pass < 6; ++pass) {
    double now = Measure(p, kRate).rmsDb;
    if (now < -150) return;
    gain *= std::pow(10.0, (rmsDb - now) / 20);
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<float>(limit(raw[i] * gain));
    if (std::abs(Measure(p, kRate).rmsDb - rmsDb) < 0.25) return;
  }
}

// A loop's slow movement: a sum of slow sines that each complete whole cycles in the loop, so
// the movement joins at the seam. Roughly -1..1.
double Wobble(double t, double sec, int seed) {
  double v = 0;
  for (int k = 0; k < 3; ++k) {
    int cycles = 1 + (seed * 7 + k * 3) % 5 + k;
    v += std::sin(2 * kPi * cycles * t / sec + seed * 1.7 + k * 2.3) / 3;
  }
  return v;
}

// Chamberlin state-variable band-pass; the centre may move per sample (kept below 5 kHz).
struct BandPass {
  double lo = 0, band = 0;
  double operator()(double x, double hz, double damping) {
    double f = 2 * std::sin(kPi * std::min(hz, 5000.0) / kRate);
    double hi = x - lo - damping * band;
    band += f * hi;
    lo += f * band;
    return band;
  }
};

// A water droplet: a short sine whose pitch rises as the cavity closes, fading fast.
void Droplet(Pcm& out, double t0, double hz, double amp, double decay = 0.012, double rise = 0.6) {
  int start = static_cast<int>(t0 * kRate), n = Len(decay * 5);
  double ph = 0;
  for (int i = 0; i < n && start + i < static_cast<int>(out.size()); ++i) {
    double t = static_cast<double>(i) / kRate;
    ph += hz * (1 + rise * std::min(1.0, t / (decay * 2))) / kRate;
    out[start + i] += static_cast<float>(amp * std::sin(2 * kPi * ph) * std::exp(-t / decay) *
                                         std::min(1.0, i / 20.0));
  }
}

// A short burst of band-limited noise (splash, tick, clap, hat).
void Burst(Pcm& out, uint32_t seed, double t0, double dur, double lowHz, double highHz, double amp,
           bool wrap = false) {
  Noise nz(seed);
  OnePole lo(highHz), hi(lowHz);
  int start = static_cast<int>(t0 * kRate), n = Len(dur);
  for (int i = 0; i < n; ++i) {
    int k = start + i;
    if (wrap) k %= static_cast<int>(out.size());
    if (k < 0 || k >= static_cast<int>(out.size())) break;
    double v = lo(nz());
    v -= hi(v);
    double t = static_cast<double>(i) / n;
    out[k] += static_cast<float>(amp * v * std::exp(-t * 5) * std::min(1.0, i / 30.0));
  }
}

// Water falling: a bed of filtered noise moving slowly, a patter of droplets and, for the
// shower on a tub, bubbles in the water below. `hose` is the garden hose's harder jet.
void Water(Pcm& b, double sec, bool hose) {
  Noise nz(hose ? 31 : 37), pick(hose ? 41 : 43);
  OnePole airLo(hose ? 4500 : 7000), airLo2(hose ? 4500 : 7000), airHi(hose ? 700 : 1500),
      rumble(hose ? 320 : 180);
  BandPass body;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double x = nz();
    double air = airLo2(airLo(x));
    air -= airHi(air);
    // The stream sways: the hose's pressure flutters, the shower's spray drifts over the body.
    double sway = hose ? 1 + 0.3 * std::sin(2 * kPi * 6 * t) + 0.2 * Wobble(t, sec, 1)
                       : 1 + 0.35 * Wobble(t, sec, 4);
    double centre = (hose ? 1300 : 900) + (hose ? 400 : 350) * Wobble(t, sec, hose ? 2 : 3);
    double wet = body(x, centre, hose ? 0.5 : 0.7);
    b[i] += static_cast<float>(sway * ((hose ? 0.35 : 0.2) * air + (hose ? 0.6 : 0.4) * wet +
                                       (hose ? 0.35 : 0.12) * rumble(x)));
  }
  const double drops = hose ? 45 : 140;
  for (int k = 0; k < static_cast<int>(drops * sec); ++k) {
    double at = (pick() * 0.5 + 0.5) * sec;
    double hz = hose ? 800 + 1700 * (pick() * 0.5 + 0.5) : 1500 + 3000 * (pick() * 0.5 + 0.5);
    Droplet(b, at, hz, (hose ? 0.2 : 0.22) * (0.3 + 0.7 * std::abs(pick())), hose ? 0.014 : 0.009);
  }
  if (hose) {
    for (int k = 0; k < static_cast<int>(7 * sec); ++k)
      Burst(b, 50 + static_cast<uint32_t>(k), (pick() * 0.5 + 0.5) * sec, 0.05, 400, 3000, 0.6);
  } else {
    for (int k = 0; k < static_cast<int>(10 * sec); ++k)
      Droplet(b, (pick() * 0.5 + 0.5) * sec, 350 + 500 * (pick() * 0.5 + 0.5), 0.35, 0.03, 0.35);
  }
}

// One stroke envelope per rub: rises and falls `strokes` times over the sound.
double Strokes(double t, double strokes) {
  double s = std::sin(kPi * std::fmod(t * strokes, 1.0));
  return s * s;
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

// ---------------------------------------------------------------------------------------
// Music: two tunes of their own, each a whole number of bars that loops without a seam (every
// note's tail wraps round to the start).

// Semitones above the key's root of a scale degree (1 = root; 8 = the octave above).
int Degree(int d) {
  static constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
  int i = d - 1, oct = i >= 0 ? i / 7 : (i - 6) / 7;
  return 12 * oct + kMajor[i - 7 * oct];
}

struct Tune {
  double root;         // Hz of degree 1
  int beatsPerBar;     // 4 (menu) or 3 (waltz, levels)
  double beat;         // seconds
  const char* melody;  // "degree:eighths ..." bar after bar, "|" between bars (ignored)
  const char* chords;  // one diatonic chord root degree per bar
};

// The menu: a bright marching tune in C, 4/4 at 120 beats a minute, 32 bars (64 s):
// A A' B A with a bouncing bass, off-beat chords, kick, clap and shaker.
constexpr Tune kMenuTune = {
    261.63, 4, 0.5,
    // A
    "5:2 5:1 6:1 5:2 3:2 | 4:2 5:2 2:4 | 3:2 3:1 5:1 6:2 8:2 | 6:3 5:1 4:4 | "
    "5:2 5:1 6:1 5:2 8:2 | 9:2 8:1 7:1 5:4 | 6:2 8:2 7:2 6:2 | 5:2 2:2 1:4 | "
    // A'
    "5:2 5:1 6:1 5:2 3:2 | 4:2 5:2 2:4 | 3:2 3:1 5:1 6:2 8:2 | 6:3 5:1 4:4 | "
    "5:2 5:1 6:1 5:2 8:2 | 9:2 8:1 7:1 5:4 | 6:2 8:2 7:2 6:2 | 7:2 9:2 8:4 | "
    // B
    "8:3 8:1 9:2 8:2 | 7:2 5:2 5:4 | 7:3 7:1 8:2 7:2 | 6:2 5:2 3:4 | "
    "4:2 6:2 9:2 8:2 | 7:2 9:2 12:4 | 10:2 8:2 5:2 3:2 | 1:2 3:2 5:4 | "
    // A
    "5:2 5:1 6:1 5:2 3:2 | 4:2 5:2 2:4 | 3:2 3:1 5:1 6:2 8:2 | 6:3 5:1 4:4 | "
    "5:2 5:1 6:1 5:2 8:2 | 9:2 8:1 7:1 5:4 | 6:2 8:2 7:2 6:2 | 5:2 2:2 1:4",
    "15641545 15641545 45362511 15641545"};

// The activities: a lilting waltz in F, 3/4 at about 143 beats a minute, 48 bars (60.5 s):
// A A' B B' C A with an oom-pah-pah accompaniment and a glockenspiel on the bar lines.
constexpr Tune kLevelTune = {
    349.23, 3, 0.42,
    // A
    "1:2 3:2 5:2 | 7:3 6:1 5:2 | 6:2 5:2 6:2 | 4:6 | 3:2 5:2 8:2 | 9:3 8:1 7:2 | 7:2 5:2 2:2 | "
    "1:6 | "
    // A'
    "1:2 3:2 5:2 | 7:3 6:1 5:2 | 6:2 5:2 6:2 | 4:6 | 3:2 5:2 8:2 | 9:3 8:1 7:2 | 5:2 7:2 9:2 | "
    "8:6 | "
    // B
    "4:2 6:2 8:2 | 8:3 6:1 5:2 | 5:2 7:2 9:2 | 8:4 5:2 | 6:2 8:2 11:2 | 10:3 8:1 5:2 | "
    "6:2 5:2 4:2 | 2:2 5:4 | "
    // B'
    "4:2 6:2 8:2 | 8:3 6:1 5:2 | 5:2 7:2 9:2 | 8:4 5:2 | 6:2 8:2 11:2 | 10:3 8:1 5:2 | "
    "6:2 5:2 4:2 | 5:2 7:2 9:2 | "
    // C
    "6:1 5:1 6:1 8:1 6:2 | 5:1 3:1 5:1 7:1 5:2 | 4:1 6:1 8:1 11:1 10:2 | 8:4 5:2 | "
    "9:1 8:1 9:1 11:1 9:2 | 7:1 5:1 7:1 9:1 7:2 | 8:2 5:2 3:2 | 1:4 5:2 | "
    // A
    "1:2 3:2 5:2 | 7:3 6:1 5:2 | 6:2 5:2 6:2 | 4:6 | 3:2 5:2 8:2 | 9:3 8:1 7:2 | 7:2 5:2 2:2 | "
    "1:6",
    "15641251 15641251 41514125 41514125 63412511 15641251"};

// A mallet (marimba-like) note: a sine with a soft second partial and a quick woody attack.
void Mallet(Pcm& out, double t0, double hz, double dur, double amp) {
  Tone(out, t0, hz, dur, amp, 0, true);
  Tone(out, t0, hz * 4, std::min(dur, 0.08), amp * 0.12, 0, true);
}

Pcm PlayTune(const Tune& tune, double sec) {
  Pcm p(Len(sec), 0.f);
  auto hz = [&](int semis) { return tune.root * std::pow(2.0, semis / 12.0); };
  const double eighth = tune.beat / 2;
  // Melody.
  double at = 0;
  for (const char* c = tune.melody; *c;) {
    if (*c == ' ' || *c == '|') {
      ++c;
      continue;
    }
    char* end = nullptr;
    long d = std::strtol(c, &end, 10);
    long len = std::strtol(end + 1, &end, 10);
    c = end;
    double dur = len * eighth;
    if (tune.beatsPerBar == 4) {
      Mallet(p, at, hz(Degree(static_cast<int>(d))), dur * 0.95 + 0.1, 0.3);
    } else {  // a plucked, slightly brighter voice for the waltz
      Tone(p, at, hz(Degree(static_cast<int>(d))), dur * 0.9 + 0.15, 0.26, 1, true);
      Tone(p, at, hz(Degree(static_cast<int>(d))) * 2, std::min(dur, 0.25), 0.06, 0, true);
    }
    at += dur;
  }
  // Accompaniment and percussion, bar by bar.
  int bar = 0;
  for (const char* c = tune.chords; *c; ++c) {
    if (*c < '1' || *c > '7') continue;
    const int r = *c - '0';
    const int third = Degree(r + 2) - Degree(r), fifth = Degree(r + 4) - Degree(r);
    const double t0 = bar * tune.beatsPerBar * tune.beat;
    const double bass = hz(Degree(r) - 24);
    // A soft pad holds the chord through the bar and into the next one.
    for (int semi : {0, third, fifth})
      Tone(p, t0, hz(Degree(r) + semi - 12), tune.beatsPerBar * tune.beat + 0.4, 0.035, 1, true);
    if (tune.beatsPerBar == 4) {
      Tone(p, t0, bass, tune.beat * 0.9, 0.4, 1, true);
      Tone(p, t0 + 2 * tune.beat, bass * (bar % 2 ? 1.5 : 2), tune.beat * 0.9, 0.32, 1, true);
      for (int b : {1, 3})
        for (int semi : {0, third, fifth})
          Tone(p, t0 + b * tune.beat, hz(Degree(r) + semi - 12), tune.beat * 0.45, 0.06, 2, true);
      for (int b = 0; b < 4; ++b) {
        if (b % 2 == 0) Sweep(p, t0 + b * tune.beat, 130, 45, 0.14, 0.5);  // kick
        if (b % 2 == 1)
          Burst(p, 300 + static_cast<uint32_t>(bar * 4 + b), t0 + b * tune.beat, 0.09, 900, 5000,
                0.22, true);  // clap
        Burst(p, 500 + static_cast<uint32_t>(bar * 8 + b), t0 + (b + 0.5) * tune.beat, 0.03, 6000,
              14000, 0.08, true);  // shaker
      }
    } else {
      Tone(p, t0, bass, tune.beat * 0.9, 0.42, 1, true);  // oom
      for (int b : {1, 2})                                // pah pah
        for (int semi : {0, third, fifth})
          Tone(p, t0 + b * tune.beat, hz(Degree(r) + semi - 12), tune.beat * 0.35, 0.07, 1, true);
      Tone(p, t0, hz(Degree(r) + 24), 0.6, 0.05, 0, true);  // glockenspiel on the bar line
      Burst(p, 700 + static_cast<uint32_t>(bar), t0 + tune.beat, 0.04, 5000, 14000, 0.06, true);
    }
    ++bar;
  }
  return p;
}

Pcm Synth(const std::string& name, double sec) {
  Pcm p(Len(sec), 0.f);
  auto has = [&](std::string_view s) { return name.find(s) != std::string::npos; };
  auto fall = [](double t) { return std::exp(-t * 6); };
  auto bell = [](double t) { return std::sin(kPi * t); };
  if (has("BGM")) return PlayTune(has("Main") ? kMenuTune : kLevelTune, sec);
  if (has("Sparkle_S_")) return Sparkle(name[10] - '0', sec);
  if (has("Shower") || has("shower")) {
    const bool hose = name == "Shower.mp3";  // the garden hose; "Spa_shower" rinses in the tub
    return Loop(sec, [sec, hose](Pcm& b) { Water(b, sec, hose); });
  }
  if (has("Dryer"))
    return Loop(sec, [sec](Pcm& b) {
      // Motor hum (whole cycles in the loop), the fan's blade beat and the rush of air.
      Noise nz(4);
      OnePole airLo(7000), airHi(1800);
      BandPass fan;
      for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate, x = nz();
        double hum = 0;
        for (int h = 1; h <= 8; ++h)
          hum += std::sin(2 * kPi * 100 * h * t + h * 0.7 + 0.004 * std::sin(2 * kPi * 4 * t)) /
                 std::pow(h, 1.3);
        double air = airLo(x);
        air -= airHi(air);
        double blades = 1 + 0.3 * std::sin(2 * kPi * 50 * t);
        b[i] += static_cast<float>(
            0.12 * hum + 0.7 * blades * fan(x, 700 + 60 * Wobble(t, sec, 7), 0.6) + 0.3 * air);
      }
    });
  if (has("HairTrimmer"))
    return Loop(sec, [sec](Pcm& b) {
      // A buzzing blade: a bright pulse at 150 Hz with a rattling flutter, and hair snips.
      BandPass buzz;
      for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double pulse = 0;
        for (int h = 1; h <= 24; ++h) pulse += std::sin(2 * kPi * 150 * h * t) / h;
        double flutter = 1 + 0.15 * std::sin(2 * kPi * 11 * t);
        b[i] += static_cast<float>(flutter * (0.25 * pulse + 0.5 * buzz(pulse, 2200, 0.7)));
      }
      Noise pick(55);
      for (int k = 0; k < static_cast<int>(14 * sec); ++k)
        Burst(b, 60 + static_cast<uint32_t>(k), (pick() * 0.5 + 0.5) * (sec - 0.01), 0.006, 3000,
              12000, 0.6);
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
  if (name == "Tap Button New.mp3") {  // a soft wooden knock
    Sweep(p, 0, 1500, 950, std::min(sec, 0.07), 1.0);
    Sweep(p, 0, 3100, 2200, std::min(sec, 0.03), 0.35);
    Burst(p, 21, 0, 0.008, 2000, 9000, 0.5);
    return p;
  }
  if (name == "Tap_SOund.mp3") {  // a sticker lifted: a light rising pop
    Droplet(p, 0, 650, 0.9, 0.02, 1.2);
    Sweep(p, 0.01, 2000, 3000, 0.04, 0.25);
    return p;
  }
  if (has("Puzzle")) {
    Sweep(p, 0, 500, 300, std::min(sec, 0.08), 1.0);
    Tone(p, 0.08, 880, 0.2, 0.4);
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
  if (has("Drop")) {  // a plop: a round droplet with a tiny splash after it
    Droplet(p, 0, 480, 1.0, 0.045, 1.6);
    Burst(p, 22, 0.03, 0.03, 2500, 9000, 0.15);
    Droplet(p, 0.09, 1400, 0.2, 0.01, 0.8);
    return p;
  }
  if (has("Camera")) {
    NoiseBed(p, 10, 1000, 9000, 1.0,
             [](double t) { return t < 0.1 ? 1.0 : (t > 0.4 && t < 0.5 ? 0.8 : 0.0); });
    return p;
  }
  if (has("sponge rub")) {
    // Foam squished back and forth: a wet swish whose colour follows the stroke, a crackle of
    // tiny bubbles and a few fat squelches.
    Noise nz(11), pick(12);
    BandPass wet;
    for (size_t i = 0; i < p.size(); ++i) {
      double t = static_cast<double>(i) / kRate, s = Strokes(t, 2 / sec);
      p[i] += static_cast<float>(0.9 * s * wet(nz(), 450 + 600 * s, 0.9));
    }
    for (int k = 0; k < static_cast<int>(160 * sec); ++k) {
      double at = (pick() * 0.5 + 0.5) * (sec - 0.05);
      Droplet(p, at, 1000 + 2200 * (pick() * 0.5 + 0.5), 0.12 * Strokes(at, 2 / sec), 0.005, 0.9);
    }
    for (int k = 0; k < 5; ++k) Droplet(p, (k + 0.3) * sec / 5, 260 + 60 * k, 0.35, 0.035, 0.5);
    return p;
  }
  if (has("towel rub")) {
    // Terry cloth: a dry, rough brush of noise in one and a half strokes, no water.
    Noise nz(13), grain(14);
    OnePole lo(5000), hi(700), rough(80);
    for (size_t i = 0; i < p.size(); ++i) {
      double t = static_cast<double>(i) / kRate, x = lo(nz());
      x -= hi(x);
      double g = 0.5 + 3 * std::abs(rough(grain()));
      p[i] += static_cast<float>(x * g * Strokes(t, 1.5 / sec) * std::min(1.0, (sec - t) * 20));
    }
    return p;
  }
  if (has("mixing")) {
    NoiseBed(p, 11, 900, 6000, 1.0, [sec](double t) {
      return 0.3 + 0.7 * std::pow(std::sin(kPi * t * sec * 5), 2) * std::min(1.0, (1 - t) * 8);
    });
    return p;
  }
  if (has("pouring2")) {  // water into a bowl: a stream and bubbles rising in it
    NoiseBed(p, 12, 600, 4000, 0.6,
             [](double t) { return std::min(1.0, t * 10) * std::min(1.0, (1 - t) * 6); });
    Noise pick(15);
    for (int k = 0; k < static_cast<int>(22 * sec); ++k) {
      double at = 0.1 + (pick() * 0.5 + 0.5) * (sec - 0.4);
      Droplet(p, at, 300 + 700 * (pick() * 0.5 + 0.5), 0.3, 0.03, 0.6);
    }
    return p;
  }
  if (has("pour") || has("oil") || has("Spray")) {
    double lo = has("salt") || has("cakemix") ? 2000 : (has("oil") ? 150 : 500);
    double hi = has("salt") || has("cakemix") ? 10000 : (has("oil") ? 1200 : 5000);
    NoiseBed(p, 12, lo, hi, 1.0,
             [](double t) { return std::min(1.0, t * 10) * std::min(1.0, (1 - t) * 6); });
    if (has("oil"))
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

// Spoken praise: festival's HTS voice says the words, sox trims the silence, lifts the pitch and
// the pace a little and brightens the top, for an excited, friendly voice. The words are ours,
// never outside input. False when festival or sox is missing.
bool Speak(const std::string& words, const std::filesystem::path& tmp, Pcm* out, int* rate) {
  const std::filesystem::path text = tmp.string() + ".txt", raw = tmp.string() + ".raw.wav",
                              wav = tmp.string() + ".wav";
  std::ofstream(text) << words << "\n";
  std::string cmd =
      "text2wave -eval '(voice_cmu_us_slt_arctic_hts)' -o '" + raw.string() + "' '" +
      text.string() + "' >/dev/null 2>&1 && sox -R -D '" + raw.string() +
      "' -b 16 -c 1 -r 44100 '" + wav.string() +
      "' silence 1 0.01 -50d reverse silence 1 0.01 -50d fade t 0.03 reverse "
      "pitch 250 tempo -s 1.06 treble +5 3200 fade t 0.005 pad 0 0.05 >/dev/null 2>&1";
  bool ok = std::system(cmd.c_str()) == 0 && ReadWav(wav, out, rate);
  std::error_code ec;
  for (const auto& f : {text, raw, wav}) std::filesystem::remove(f, ec);
  return ok;
}

}  // namespace

void MakeSound(const Entry& e, const std::filesystem::path& out, const std::filesystem::path& tmp) {
  // Seven different words; #3 is the one the game draws twice as often.
  static const char* kPraise[7] = {"Great!",     "Awesome!", "Well done!", "Super!",
                                   "Excellent!", "Wow!",     "Good job!"};
  double sec = e.seconds > 0 ? e.seconds : 0.5;
  if (e.file.rfind("Vocal_S_", 0) == 0) {
    int k = std::atoi(e.file.c_str() + 8);
    Pcm v;
    int rate = kRate;
    if (!Speak(kPraise[(k - 1 + 7) % 7], tmp / e.file, &v, &rate) || rate != kRate) {
      v = Sparkle(k, sec);
      rate = kRate;
    }
    if (v.size() > static_cast<size_t>(Len(sec))) v.resize(static_cast<size_t>(Len(sec)));
    Master(v, kEffectRmsDb);
    WriteMp3(v, rate, out, 64);
    return;
  }
  Pcm p = Synth(e.file, sec);
  bool music = e.file.find("BGM") != std::string::npos;
  Master(p, music ? kMusicRmsDb : kEffectRmsDb);
  WriteMp3(p, kRate, out, music ? 96 : 64);
}

}  // namespace biscuit::assets

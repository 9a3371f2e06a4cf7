// Sound levels and loop joins, measured the same way by the generator (before encoding) and by
// the check tool (on the decoded MP3 files).
#pragma once

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace biscuit::assets {

using Pcm = std::vector<float>;

// One loudness for every effect, a quieter one for the music, and the ceiling no peak crosses.
inline constexpr double kEffectRmsDb = -16;
inline constexpr double kMusicRmsDb = -20;
inline constexpr double kLoudnessToleranceDb = 3;
inline constexpr double kPeakCeilingDb = -1.0;  // decoded MP3 peaks may exceed it by a little
inline constexpr double kPeakLimitDb = -0.3;    // what the check tool allows after decoding

struct Levels {
  double peakDb = -200;  // highest sample
  double rmsDb = -200;   // RMS of the 20 ms blocks within 20 dB of the loudest (and above -50)
};
Levels Measure(const Pcm& pcm, int rate);

// What is wrong with `pcm` played as a loop (the last sample followed by the first); empty when
// the join is seamless: no gap of silence, no jump bigger than the sound's own sample-to-sample
// changes and, for a `steady` texture (water, a motor), no change of level across the join.
// Music may have a rest before its downbeat, but no gap.
std::string SeamProblem(const Pcm& pcm, int rate, bool steady);

// Decodes a mono or stereo MP3 into mono samples, dropping the encoder delay and padding named
// in its LAME tag (as gapless players do). False when the file cannot be decoded.
bool DecodeMp3(const std::filesystem::path& file, Pcm* out, int* rate);

// Encodes mono samples as a constant-bitrate MP3 with a LAME tag (encoder delay and padding), so
// gapless players and DecodeMp3 give back exactly these samples.
void WriteMp3(const Pcm& pcm, int rate, const std::filesystem::path& file, int kbps);

inline double ToDb(double v) { return v > 0 ? 20 * std::log10(v) : -200; }

}  // namespace biscuit::assets

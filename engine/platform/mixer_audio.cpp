// The audio backend over SDL_mixer.
#include "engine/platform/mixer_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/platform/mixer_library.h"

namespace eng {

namespace {

// The channel count starts here and doubles on demand up to kMaxChannels.
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

// Only one device may be open at a time: SDL_mixer keeps global state.
bool gOpen = false;

// The library's functions; open() succeeds only once they are bound.
const MixerLibrary& mix() { return *MixerLibrary::get(); }

int mixerVolume(float v) {
  if (std::isnan(v)) return 0;
  // Rounds to the library's integer steps: 0.5 becomes 64 of 128, and 0.0002 becomes 0, silent
  // here although the kept volume stays distinct from 0.
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// Returns null when a backend is already open, the library cannot be bound or the device does not
// open, leaving the caller to fall back on another backend.
std::unique_ptr<Audio> MixerAudio::open() {
  if (gOpen || !MixerLibrary::get()) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  if (mix().OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // Balances the SDL_InitSubSystem above, as the destructor does after a successful open.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // Without the MP3 decoder the device still works; MP3 files then fail to load and play
  // nothing, like missing files.
  mix().Init(MIX_INIT_MP3);
  gOpen = true;
  return std::unique_ptr<Audio>(new MixerAudio());
}

MixerAudio::MixerAudio() {
  // channels_ is indexed by mixer channel number, so its size has to follow the count the library
  // actually granted.
  channels_.resize(static_cast<size_t>(std::max(0, mix().AllocateChannels(kInitialChannels))));
  mix().VolumeMusic(mixerVolume(musicVolume_));
}

MixerAudio::~MixerAudio() {
  // Playback is halted before the music and chunks are freed, and these are freed before the
  // device closes. gOpen is cleared last, so a new open() succeeds only after the teardown.
  mix().HaltChannel(-1);
  mix().HaltMusic();
  if (music_) mix().FreeMusic(music_);
  for (auto& [file, chunk] : sounds_)
    if (chunk) mix().FreeChunk(chunk);
  mix().CloseAudio();
  mix().Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gOpen = false;
}

void MixerAudio::playMusic(const std::string& file, bool loop) {
  // The bookkeeping runs first and does not depend on the file: a track that is missing or fails
  // to load makes no sound but still counts as playing until stopMusic.
  SilentAudio::playMusic(file, loop);
  mix().HaltMusic();
  if (music_) mix().FreeMusic(music_);
  music_ = nullptr;
  std::string path = Director::get().files().fullPath(file);
  if (path.empty()) return;
  music_ = mix().LoadMUS(path.c_str());
  if (!music_) return;
  mix().VolumeMusic(mixerVolume(musicVolume_));
  // For music the number is how many times to play, with -1 for endless; PlayChannel below counts
  // extra repeats instead, so there 0 means once.
  mix().PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudio::stopMusic() {
  SilentAudio::stopMusic();
  mix().HaltMusic();
  if (music_) mix().FreeMusic(music_);
  music_ = nullptr;
}

void MixerAudio::setMusicVolume(float v) {
  SilentAudio::setMusicVolume(v);
  mix().VolumeMusic(mixerVolume(musicVolume_));
}

Mix_Chunk* MixerAudio::sound(const std::string& file) {
  auto it = sounds_.find(file);
  if (it != sounds_.end()) return it->second;
  std::string path = Director::get().files().fullPath(file);
  Mix_Chunk* chunk = path.empty() ? nullptr : mix().LoadWAV(path.c_str());
  // A failed load is stored as null too, so a missing file is not searched for at every play. The
  // entry goes when releaseSoundsUnusedSince drops it.
  sounds_.emplace(file, chunk);
  return chunk;
}

size_t MixerAudio::loadedSounds() const {
  return static_cast<size_t>(
      std::count_if(sounds_.begin(), sounds_.end(), [](const auto& s) { return s.second; }));
}

// Gives the first silent channel, or grows the pool: with 16 busy it asks for 32 and returns 16,
// the first new one. It returns -1 when all 256 are busy or the library grants no more.
int MixerAudio::freeChannel() {
  for (size_t ch = 0; ch < channels_.size(); ++ch)
    if (!mix().Playing(static_cast<int>(ch))) return static_cast<int>(ch);
  int have = static_cast<int>(channels_.size());
  if (have >= kMaxChannels) return -1;
  int got = mix().AllocateChannels(std::min(kMaxChannels, std::max(kInitialChannels, have * 2)));
  if (got <= have) return -1;
  channels_.resize(static_cast<size_t>(got));
  return have;
}

void MixerAudio::applyChannelVolume(int ch) {
  // The two volumes multiply: an effects volume of 0.5 and a gain of 0.5 give 0.25, which is 32 of
  // 128.
  mix().Volume(ch, mixerVolume(effectsVolume_ * channels_[static_cast<size_t>(ch)].gain));
}

unsigned MixerAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                float gain) {
  unsigned id = SilentAudio::playEffect(file, loop, pitch, pan, gain);
  Mix_Chunk* chunk = sound(file);
  // Noted even when the load failed, so a null entry ages like a loaded sound.
  lastPlayed_[file] = Director::get().time();
  if (!chunk) return id;
  int ch = freeChannel();
  // With no channel left the effect is dropped, yet the caller still gets an id that can be
  // stopped.
  if (ch < 0) return id;
  Channel& c = channels_[static_cast<size_t>(ch)];
  c.gain = std::isnan(gain) ? 0 : std::clamp(gain, 0.0f, 1.0f);
  applyChannelVolume(ch);
  // Pan -1 is fully left, 1 fully right; a reused channel loses the panning of its last sound.
  if (pan != 0 && !std::isnan(pan)) {
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Panning only turns the far side down: pan 0.5 gives left 128 and right 255.
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - p)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + p)));
    mix().SetPanning(ch, left, right);
    c.panned = true;
  } else if (c.panned) {
    mix().SetPanning(ch, 255, 255);
    c.panned = false;
  }
  // The id stays on the channel after the sound has run out, until the channel is reused or
  // stopped, so a match alone does not mean it is sounding; isEffectSounding asks the mixer as
  // well.
  c.id = mix().PlayChannel(ch, chunk, loop ? -1 : 0) == ch ? id : 0;
  return id;
}

int MixerAudio::effectChannel(unsigned id) const {
  // 0 marks a channel without an effect, so looking it up would match an idle one.
  if (id == 0) return -1;
  for (size_t ch = 0; ch < channels_.size(); ++ch)
    if (channels_[ch].id == id) return static_cast<int>(ch);
  return -1;
}

bool MixerAudio::isEffectSounding(unsigned id) const {
  int ch = effectChannel(id);
  return ch >= 0 && mix().Playing(ch) != 0;
}

void MixerAudio::stopEffect(unsigned id) {
  SilentAudio::stopEffect(id);
  if (id == 0) return;
  for (size_t ch = 0; ch < channels_.size(); ++ch) {
    if (channels_[ch].id == id) {
      mix().HaltChannel(static_cast<int>(ch));
      channels_[ch].id = 0;
    }
  }
}

void MixerAudio::stopAllEffects() {
  SilentAudio::stopAllEffects();
  mix().HaltChannel(-1);
  for (Channel& c : channels_) c.id = 0;
}

void MixerAudio::setEffectsVolume(float v) {
  SilentAudio::setEffectsVolume(v);
  // Goes over idle channels too; each keeps its own gain, so the new volume scales the sounds
  // without levelling them.
  for (size_t ch = 0; ch < channels_.size(); ++ch) applyChannelVolume(static_cast<int>(ch));
}

void MixerAudio::releaseSoundsUnusedSince(double t) {
  for (auto it = sounds_.begin(); it != sounds_.end();) {
    auto played = lastPlayed_.find(it->first);
    bool sounding = false;
    // A chunk must not be freed while a channel plays it, so a long loop survives however long ago
    // it began. Null entries skip the scan.
    for (size_t ch = 0; ch < channels_.size() && !sounding && it->second; ++ch)
      sounding =
          mix().Playing(static_cast<int>(ch)) && mix().GetChunk(static_cast<int>(ch)) == it->second;
    // With t = 30, a sound last played at 30 stays and one at 29.9 goes, unless it is still
    // sounding.
    if (sounding || (played != lastPlayed_.end() && played->second >= t)) {
      ++it;
      continue;
    }
    if (it->second) mix().FreeChunk(it->second);
    if (played != lastPlayed_.end()) lastPlayed_.erase(played);
    it = sounds_.erase(it);
  }
}

void MixerAudio::update(double now) {
  SilentAudio::update(now);
  // Notices a track that ended by itself. The music_ test leaves out tracks that never loaded, for
  // which PlayingMusic would report nothing playing.
  if (music_ && musicPlaying_ && !mix().PlayingMusic()) musicPlaying_ = false;
}

}  // namespace eng

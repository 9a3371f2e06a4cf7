// The audio backend over SDL_mixer (music and effects, MP3 included).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace eng {

// Plays music and effects through SDL_mixer. It shares the silent backend's bookkeeping and
// event recording, and adds real playback: files are found through the director's Files, a
// missing file plays nothing, effect sounds are loaded once and kept, and mixing channels are
// added as more effects play at once. Pitch is accepted but not applied (the game plays
// everything at pitch 1).
class MixerAudio : public SilentAudio {
 public:
  // Opens the audio device; nullptr when there is none (or another MixerAudio is open), so the
  // host can fall back to SilentAudio.
  static std::unique_ptr<Audio> open();
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void playMusic(const std::string& file, bool loop) override;
  void stopMusic() override;
  void setMusicVolume(float v) override;
  unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                      float gain) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void setEffectsVolume(float v) override;
  // Notices a one-shot music track that has ended.
  void update(double now) override;
  void releaseSoundsUnusedSince(double t) override;

  // Inspection, for tests and statistics.
  int channelCount() const { return static_cast<int>(channels_.size()); }
  // Whether the effect with this id is still sounding on a mixing channel.
  bool isEffectSounding(unsigned id) const;
  // The mixing channel the effect was started on, or -1.
  int effectChannel(unsigned id) const;
  bool hasMusicLoaded() const { return music_ != nullptr; }
  // Effect files loaded so far (missing files are remembered as missing, not counted).
  size_t loadedSounds() const;

 private:
  MixerAudio();
  Mix_Chunk* sound(const std::string& file);
  int freeChannel();
  void applyChannelVolume(int ch);

  // What plays on one mixing channel; id 0 when nothing of ours does.
  struct Channel {
    unsigned id = 0;
    float gain = 1;
    bool panned = false;
  };
  std::vector<Channel> channels_;
  std::map<std::string, Mix_Chunk*> sounds_;
  std::map<std::string, double> lastPlayed_;  // game time each effect file was last started
  _Mix_Music* music_ = nullptr;
};

}  // namespace eng

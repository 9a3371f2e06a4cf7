// The audio interface: one looping music track and sound effects with ids.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

// What the game asks of the sound system. Volumes are 0..1; near-silent values such as 0.0002
// stay distinct from 0.
class Audio {
 public:
  virtual ~Audio() = default;
  virtual void playMusic(const std::string& file, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual bool isMusicPlaying() const = 0;
  // Survives track changes.
  virtual void setMusicVolume(float v) = 0;
  virtual float musicVolume() const = 0;
  // Returns an id (> 0) for stopEffect; a missing file plays nothing but still returns an id.
  virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1,
                              float pan = 0, float gain = 1) = 0;
  virtual void stopEffect(unsigned id) = 0;
  virtual void stopAllEffects() = 0;
  // Also applies to effects already playing.
  virtual void setEffectsVolume(float v) = 0;
  virtual float effectsVolume() const = 0;
  // Looping effects that are still playing.
  virtual std::vector<unsigned> playingLoops() const = 0;
  // Advances time for backends that need it (the silent backend ends one-shot effects).
  virtual void update(double /*now*/) {}
  // Frees the decoded effects not played since game time t and not sounding now (a scene that
  // went away takes its sounds along); they are decoded again if played later.
  virtual void releaseSoundsUnusedSince(double /*t*/) {}
};

// One call made on an audio backend, with the game time it was made at.
struct AudioEvent {
  enum Kind {
    MusicPlay,
    MusicStop,
    MusicVolume,
    EffectPlay,
    EffectStop,
    EffectStopAll,
    EffectVolume
  };
  Kind kind;
  double time;
  std::string file;
  unsigned id = 0;
  bool loop = false;
  float value = 0;
};

// Keeps all the bookkeeping of a real backend but makes no sound; records every call. Used when
// no audio device can be opened, and by tests.
class SilentAudio : public Audio {
 public:
  void playMusic(const std::string& file, bool loop) override;
  void stopMusic() override;
  bool isMusicPlaying() const override { return musicPlaying_; }
  void setMusicVolume(float v) override;
  float musicVolume() const override { return musicVolume_; }
  unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                      float gain) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void setEffectsVolume(float v) override;
  float effectsVolume() const override { return effectsVolume_; }
  std::vector<unsigned> playingLoops() const override;
  const std::string& musicFile() const { return musicFile_; }

  // Every call made, for tests to read. A long-running game turns it off (keepEvents = false):
  // the log would grow for as long as it plays; onEvent still hears every call.
  std::vector<AudioEvent> events;
  bool keepEvents = true;
  // Called with every recorded event (for traces).
  std::function<void(const AudioEvent&)> onEvent;
  // Counts effect plays of a file.
  size_t countPlays(const std::string& file) const;

 protected:
  void record(AudioEvent e);
  std::string musicFile_;
  bool musicPlaying_ = false;
  float musicVolume_ = 1, effectsVolume_ = 1;
  unsigned nextId_ = 1;
  std::vector<unsigned> loops_;
  // File of each looping effect still playing, so its stop event can name it.
  std::map<unsigned, std::string> loopFiles_;
};

}  // namespace eng

// The silent audio backend: all of a real backend's bookkeeping, no sound, every call recorded.
#include "engine/platform/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"

namespace eng {

namespace {

// Volumes are kept as given within 0..1 (0.0002 stays 0.0002); NaN counts as silence.
float clampVolume(float v) {
  // NaN compares false with both bounds, so clamp would hand it back unchanged.
  if (std::isnan(v)) return 0;
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

void SilentAudio::record(AudioEvent e) {
  // Callers fill in 0 as a placeholder; the real game time is stamped here.
  e.time = Director::get().time();
  if (onEvent) onEvent(e);
  // The move must come after onEvent, which still reads e.
  if (keepEvents) events.push_back(std::move(e));
}

void SilentAudio::playMusic(const std::string& file, bool loop) {
  musicFile_ = file;
  musicPlaying_ = true;
  AudioEvent e{AudioEvent::MusicPlay, 0, file};
  e.loop = loop;
  record(std::move(e));
}

void SilentAudio::stopMusic() {
  musicPlaying_ = false;
  // musicFile_ is kept after a stop, so this event names the last track even when nothing was
  // playing.
  record({AudioEvent::MusicStop, 0, musicFile_});
}

void SilentAudio::setMusicVolume(float v) {
  musicVolume_ = clampVolume(v);
  AudioEvent e{AudioEvent::MusicVolume, 0, {}};
  e.value = musicVolume_;
  record(std::move(e));
}

unsigned SilentAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float /*pan*/,
                                 float gain) {
  unsigned id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;  // ids stay > 0 even after wrapping around
  // Only loops are remembered. A one-shot leaves no entry, so stopping it later records an event
  // with its id but no file and loop false.
  if (loop) {
    loops_.push_back(id);
    loopFiles_[id] = file;
  }
  AudioEvent e{AudioEvent::EffectPlay, 0, file};
  e.id = id;
  e.loop = loop;
  e.value = gain;
  record(std::move(e));
  return id;
}

// Records a stop for whatever id is given, even one that was already stopped or never handed out.
void SilentAudio::stopEffect(unsigned id) {
  std::erase(loops_, id);
  AudioEvent e{AudioEvent::EffectStop, 0, {}};
  e.id = id;
  if (auto it = loopFiles_.find(id); it != loopFiles_.end()) {
    e.file = it->second;
    e.loop = true;
    loopFiles_.erase(it);
  }
  record(std::move(e));
}

void SilentAudio::stopAllEffects() {
  loops_.clear();
  loopFiles_.clear();
  record({AudioEvent::EffectStopAll, 0, {}});
}

void SilentAudio::setEffectsVolume(float v) {
  effectsVolume_ = clampVolume(v);
  AudioEvent e{AudioEvent::EffectVolume, 0, {}};
  e.value = effectsVolume_;
  record(std::move(e));
}

std::vector<unsigned> SilentAudio::playingLoops() const { return loops_; }

// Counts in events, so plays made while keepEvents was false, or before the log was cleared, are
// not included.
size_t SilentAudio::countPlays(const std::string& file) const {
  return static_cast<size_t>(std::count_if(events.begin(), events.end(), [&](const AudioEvent& e) {
    return e.kind == AudioEvent::EffectPlay && e.file == file;
  }));
}

}  // namespace eng

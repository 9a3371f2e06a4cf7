// SDL_mixer's functions the mixer backend calls. Where the game is built to load the library at
// run time (desktop Linux), it is opened when the first sound device is, so a run that never
// plays a sound (headless, tests) maps none of it or of its many codec libraries, and a machine
// without it plays silently. Elsewhere (the browser build) the functions are linked in.
#pragma once

#include <SDL_mixer.h>

namespace eng {

// Every function used, by its name without the "Mix_" prefix.
// clang-format off
#define BISCUIT_MIXER_FUNCTIONS(X)                                                       \
  X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(LoadWAV) X(LoadMUS) \
  X(FreeChunk) X(FreeMusic) X(PlayChannel) X(PlayMusic) X(HaltChannel) X(HaltMusic)    \
  X(Playing) X(PlayingMusic) X(Volume) X(VolumeMusic) X(SetPanning) X(GetChunk)
// clang-format on

struct MixerLibrary {
#define BISCUIT_MIXER_MEMBER(name) decltype(&Mix_##name) name = nullptr;
  BISCUIT_MIXER_FUNCTIONS(BISCUIT_MIXER_MEMBER)
#undef BISCUIT_MIXER_MEMBER

  // Every function, loading the library on the first call; null when it or one of its
  // functions cannot be found (asked again, it is not tried again).
  static const MixerLibrary* get();
};

}  // namespace eng

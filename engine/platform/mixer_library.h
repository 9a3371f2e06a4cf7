// SDL_mixer's functions the mixer backend calls. Where the game is built to load the library at
// run time (desktop Linux), it is opened when the first sound device is, so a run that never
// plays a sound (headless, tests) maps none of it or of its many codec libraries, and a machine
// without it plays silently. Elsewhere (the browser build) the functions are linked in.
#pragma once

#include <SDL_mixer.h>

namespace eng {

struct MixerLibrary {
  decltype(&Mix_Init) Init = nullptr;
  decltype(&Mix_Quit) Quit = nullptr;
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV) LoadWAV = nullptr;
  decltype(&Mix_LoadMUS) LoadMUS = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
  decltype(&Mix_SetPanning) SetPanning = nullptr;
  decltype(&Mix_GetChunk) GetChunk = nullptr;

  // Every function, loading the library on the first call; null when it or one of its
  // functions cannot be found (asked again, it is not tried again).
  static const MixerLibrary* get();
};

}  // namespace eng

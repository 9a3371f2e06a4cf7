#include "engine/platform/mixer_library.h"

#include <SDL.h>

#include <initializer_list>

namespace eng {

namespace {

#ifdef BISCUIT_MIXER_AT_RUN_TIME
// Binds one function by its name; false when the library lacks it.
template <class F>
bool bind(void* lib, F& f, const char* name) {
  f = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
  return f != nullptr;
}

bool load(MixerLibrary& m) {
  void* lib = nullptr;
  for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"})
    if ((lib = SDL_LoadObject(name))) break;
  if (!lib) return false;
  const bool all =
      bind(lib, m.Init, "Mix_Init") && bind(lib, m.Quit, "Mix_Quit") &&
      bind(lib, m.OpenAudio, "Mix_OpenAudio") && bind(lib, m.CloseAudio, "Mix_CloseAudio") &&
      bind(lib, m.AllocateChannels, "Mix_AllocateChannels") &&
      bind(lib, m.LoadWAV, "Mix_LoadWAV") && bind(lib, m.LoadMUS, "Mix_LoadMUS") &&
      bind(lib, m.FreeChunk, "Mix_FreeChunk") && bind(lib, m.FreeMusic, "Mix_FreeMusic") &&
      bind(lib, m.PlayChannel, "Mix_PlayChannel") && bind(lib, m.PlayMusic, "Mix_PlayMusic") &&
      bind(lib, m.HaltChannel, "Mix_HaltChannel") && bind(lib, m.HaltMusic, "Mix_HaltMusic") &&
      bind(lib, m.Playing, "Mix_Playing") && bind(lib, m.PlayingMusic, "Mix_PlayingMusic") &&
      bind(lib, m.Volume, "Mix_Volume") && bind(lib, m.VolumeMusic, "Mix_VolumeMusic") &&
      bind(lib, m.SetPanning, "Mix_SetPanning") && bind(lib, m.GetChunk, "Mix_GetChunk");
  // Once loaded the library stays for the rest of the run: SDL_mixer keeps global state.
  if (!all) SDL_UnloadObject(lib);
  return all;
}
#else
bool load(MixerLibrary& m) {
  m.Init = &Mix_Init;
  m.Quit = &Mix_Quit;
  m.OpenAudio = &Mix_OpenAudio;
  m.CloseAudio = &Mix_CloseAudio;
  m.AllocateChannels = &Mix_AllocateChannels;
  m.LoadWAV = &Mix_LoadWAV;
  m.LoadMUS = &Mix_LoadMUS;
  m.FreeChunk = &Mix_FreeChunk;
  m.FreeMusic = &Mix_FreeMusic;
  m.PlayChannel = &Mix_PlayChannel;
  m.PlayMusic = &Mix_PlayMusic;
  m.HaltChannel = &Mix_HaltChannel;
  m.HaltMusic = &Mix_HaltMusic;
  m.Playing = &Mix_Playing;
  m.PlayingMusic = &Mix_PlayingMusic;
  m.Volume = &Mix_Volume;
  m.VolumeMusic = &Mix_VolumeMusic;
  m.SetPanning = &Mix_SetPanning;
  m.GetChunk = &Mix_GetChunk;
  return true;
}
#endif

}  // namespace

const MixerLibrary* MixerLibrary::get() {
  static MixerLibrary m;
  static const bool loaded = load(m);
  return loaded ? &m : nullptr;
}

}  // namespace eng

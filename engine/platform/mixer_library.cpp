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
  bool all = true;
#define BISCUIT_MIXER_BIND(name) all = all && bind(lib, m.name, "Mix_" #name);
  BISCUIT_MIXER_FUNCTIONS(BISCUIT_MIXER_BIND)
#undef BISCUIT_MIXER_BIND
  // Once loaded the library stays for the rest of the run: SDL_mixer keeps global state.
  if (!all) SDL_UnloadObject(lib);
  return all;
}
#else
bool load(MixerLibrary& m) {
#define BISCUIT_MIXER_LINKED(name) m.name = &Mix_##name;
  BISCUIT_MIXER_FUNCTIONS(BISCUIT_MIXER_LINKED)
#undef BISCUIT_MIXER_LINKED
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

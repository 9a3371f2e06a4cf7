#include "game/app_delegate.h"

#include "app/globals.h"
#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "engine/platform/files.h"
#include "engine/platform/store.h"
#include "game/levels.h"
#include "screens/splash_screen.h"

using namespace eng;

std::unique_ptr<Application> createGameApplication() { return std::make_unique<AppDelegate>(); }

AppDelegate::~AppDelegate() {
  if (Director* d = Director::existing()) {
    d->audio().stopAllEffects();
    d->audio().stopMusic();
  }
}

bool AppDelegate::applicationDidFinishLaunching() {
  game::installRoutes();
  auto& d = Director::get();
  SCREEN_SIZE = d.frameSize();
  d.setFrameInterval(1.0 / 60.0);
  computeFitFactors(SCREEN_SIZE.width, SCREEN_SIZE.height);
  // One finger at a time: a second finger would end the first one's rub. Only the game's
  // multi-touch switch (the play activity's stickers) lets more through.
  d.events().setMaxTouches(1);

  // First start: both switches on. "FirstTime_Enter" is written last, so a start interrupted
  // half-way is simply a first start again instead of one with both switches off for ever.
  Store& store = d.store();
  if (!store.getBool("FirstTime_Enter")) {
    store.setInt("sound", 1);
    store.flush();
    store.setInt("Music", 1);
    store.flush();
    store.setBool("FirstTime_Enter", true);
    store.flush();
  }
  // A switch is on or off: any other stored number (an edited or foreign file) counts as on,
  // so the menu's buttons can always switch it.
  sound = store.getInt("sound") == 0 ? 0 : 1;
  Music = store.getInt("Music") == 0 ? 0 : 1;

  Audio& audio = d.audio();
  audio.playMusic("Main_Screen_BGM.mp3", true);
  audio.setMusicVolume(Music == 1 ? 0.4f : 0.001f);
  audio.setEffectsVolume(sound == 1 ? 1.0f : 0.001f);

  d.files().addSearchPath("fonts");
  d.files().addSearchPath("images");

  d.runWithScene(SplashScreen::createScene());
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  auto& d = Director::get();
  d.pause();
  d.audio().setMusicVolume(0.001f);
  d.audio().setEffectsVolume(0.001f);
}

void AppDelegate::applicationWillEnterForeground() {
  auto& d = Director::get();
  d.resume();
  if (sound == 1) d.audio().setEffectsVolume(1.0f);
  if (Music == 1) d.audio().setMusicVolume(0.4f);
}

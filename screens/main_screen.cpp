/*
 * Builds the menu in the constructor from timed actions that run side by side, then waits for
 * touches. The icons and the play button are plain sprites, so onTouchBegan tests their bounding
 * boxes in turn, while the exit popup uses buttons with handlers. The globals sound and Music hold
 * 1 for on and 0 for off: the constructor applies them to volumes and pictures, and the two switch
 * methods change them through the store. Outside links and more games go through openGate.
 */
#include "screens/main_screen.h"

#include "app/globals.h"
#include "app/host_bridge.h"
#include "app/routes.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "engine/platform/store.h"
#include "engine/platform/url.h"
#include "engine/render/particles.h"
#include "engine/ui/button.h"
#include "kit/parental_gate.h"
#include "kit/sprite_factory.h"

using namespace eng;

namespace {

// One icon sliding in from off screen.
struct IconEntry {
  const char* picture;
  Vec2 start;
  float wait;
  Vec2 destination;  // before the edge margins are added
  // Margins of 40 and 20 would move the sound icon's destination from {1001, 46} to {1041, 26}; a
  // row with gapY 0 keeps its y.
  float gapX, gapY;  // how the margins move the destination (+1, -1 or 0)
  float wobble[4];
  bool wobbles;
};

// The constructor pairs these rows by index with its list of member pointers, so a row moved or
// added here needs the same change there.
constexpr IconEntry kIcons[] = {
    {"Setting_SoundOn.png", {1001, -800}, 0.7f, {1001, 46}, 1, -1, {-20, 0, 20, 0}, true},
    {"Setting_More.png", {1092, -800}, 1.0f, {1092, 46}, 1, -1, {20, 0, -20, 0}, true},
    {"Setting_MusicOn.png", {1500, 499}, 1.3f, {1092, 599}, 1, 0, {20, 0, -20, 0}, true},
    {"Setting_Rate.png", {-800, 499}, 1.6f, {48, 599}, -1, 0, {-20, 0, 20, 0}, true},
    {"Privacy-policy.png", {1500, 406}, 1.3f, {1092, 506}, 1, 0, {0, 0, 0, 0}, false},
};

// One round lasts 4 s and ends at rotation 0 and scale 1, as it began, so it repeats without a
// jump. It leaves the position to the title's drop, which runs meanwhile.
FiniteTimeAction* titleWobble() {
  return act::seq({act::rotateTo(0.7f, -10), act::rotateTo(0.7f, 0), act::scaleTo(0.6f, 0.85f),
                   act::scaleTo(0.6f, 1.0f), act::rotateTo(0.7f, 10), act::rotateTo(0.7f, 0)});
}

}  // namespace

Scene* MainScreen::createScene() { return makeScene<MainScreen>(); }

MainScreen::MainScreen() {
  setName("MainScreen");
  const float gx = mrXMaxGap, gy = mrYMaxGap;

  sky = createSprite(this, "MS_Sky.png", {568, 320}, 1, 1, 0);
  const float cloudY[2] = {579, 529};
  const float cloudTime[2] = {30, 35};
  for (int i = 0; i < 2; ++i) {
    auto* cloud = createSprite(this, "MS_Cloud.png", {-700, cloudY[i]}, 1, 1, 0);
    cloud->runAction(
        act::forever(act::seq({act::delay(0.4f), act::moveTo(cloudTime[i], {1700, cloudY[i]}),
                               act::place({-700, cloudY[i]})})));
  }
  createSprite(this, "MS_Grass.png", {568, 320}, 1, 1, 0);

  puppy = createSprite(this, "MS_Charecter.png", {-800, 232}, 1, 1, 0);
  shadow = createSprite(puppy, "MS_CharecterShadow.png", {95, 28}, 1, 1, -1);
  puppy->runAction(act::moveTo(5, {276, 232}));
  // Five hops with no travel of their own share the 5 s walk, one a second. The shadow's cycle is
  // also 0.3 + 0.3 + 0.4 = 1 s, which keeps it in step until the call stops it.
  puppy->runAction(
      act::seq({act::jumpBy(5, {0, 0}, 120, 5), act::call([this] { shadow->stopAllActions(); })}));
  shadow->runAction(act::forever(
      act::seq({act::delay(0.3f), act::scaleTo(0.3f, 0.5f), act::scaleTo(0.4f, 1.0f)})));

  playButton = createSprite(this, "MS_PlayBtnBack.png", {564, 98}, 0, 0, 0);
  createSprite(playButton, "MS_PlayBtnFront.png", {91, 96}, 1, 1, 0);
  // The button starts at scale 0 and has popped up by 1.7 s, before its first hop at 2 s.
  playButton->runAction(act::seq({act::delay(1.0f), act::easeBackOut(act::scaleTo(0.7f, 1.0f))}));
  playButton->runAction(
      act::forever(act::seq({act::delay(2.0f), act::jumpBy(1.0f, {0, 0}, 100, 2)})));

  title = createSprite(this, "MS_Title.png", {549, 1500}, 1, 1, 0);
  title->runAction(act::seq({act::delay(0.5f), act::easeBackOut(act::moveTo(1.0f, {549, 467})),
                             act::call([] { playEffect("Title.mp3"); })}));
  title->runAction(act::forever(titleWobble()));

  // Same order as kIcons: each created sprite is stored through the pointer at its row's index.
  Sprite** icons[] = {&soundIcon, &moreIcon, &musicIcon, &rateIcon, &privacyIcon};
  for (size_t i = 0; i < std::size(kIcons); ++i) {
    const IconEntry& e = kIcons[i];
    auto* icon = createSprite(this, e.picture, e.start, 1, 1, 0);
    *icons[i] = icon;
    Vec2 dest{e.destination.x + e.gapX * gx, e.destination.y + e.gapY * gy};
    icon->runAction(act::seq({act::delay(e.wait), act::easeBackOut(act::moveTo(0.7f, dest)),
                              act::call([] { playEffect("Tool Entry & Exit 1.mp3"); })}));
    if (e.wobbles) {
      icon->runAction(act::forever(
          act::seq({act::rotateTo(0.7f, e.wobble[0]), act::rotateTo(0.7f, e.wobble[1]),
                    act::rotateTo(0.7f, e.wobble[2]), act::rotateTo(0.7f, e.wobble[3])})));
    }
  }

  playParticle = ParticleSystem::create("PlayParticle.plist");
  playParticle->setScale(1);
  // Kept quiet until a tap on play, when onTouchBegan places it and restarts it with
  // resetSystem().
  playParticle->stopSystem();
  addChild(playParticle, 10);

  Audio& audio = Director::get().audio();
  // The rows in kIcons name the "on" pictures, so a saved "off" has to replace them here. Any
  // value but 1 counts as off.
  if (sound == 1) {
    audio.setEffectsVolume(1.0f);
    soundIcon->setTexture("Setting_SoundOn.png");
  } else {
    audio.setEffectsVolume(0.002f);
    soundIcon->setTexture("Setting_SoundOff.png");
  }
  if (Music == 1) {
    audio.setMusicVolume(0.4f);
    musicIcon->setTexture("Setting_MusicOn.png");
  } else {
    // Off is a very low volume rather than a stop, so switching on again only has to raise it.
    audio.setMusicVolume(0.002f);
    musicIcon->setTexture("Setting_MusicOff.png");
  }

  exitPopup = Layer::create();
  // Scale 0 hides the popup; the back key sets 1 and both answers set 0, so one layer serves every
  // time.
  exitPopup->setScale(0);
  for (int i = 0; i < 3; ++i) {
    auto* shade = createSprite(exitPopup, "Black_BG.png", {568, 320}, 1, 1, 0);
    addTouchBlocker(shade);
  }
  auto* question = Button::create("ExiteLayer_TextMain.png");
  question->setPosition(568, 200);
  question->setScale(0.8f);
  question->setZoomOnPress(false);
  exitPopup->addChild(question);
  const std::pair<const char*, Vec2> answers[] = {{"ExiteLayer_Yes.png", {488, 80}},
                                                  {"ExiteLayer_No.png", {648, 80}}};
  for (int i = 0; i < 2; ++i) {
    auto* b = Button::create(answers[i].first);
    b->setPosition(answers[i].second);
    // Gives 101 and 102 in the order of answers, the values ExitLayer tests.
    b->setTag(101 + i);
    b->setClickHandler([this](Button* btn) { ExitLayer(btn->tag()); });
    exitPopup->addChild(b);
  }
  addChild(exitPopup, 500);

  gateHolder = ParentalGate::createHolder();
  addChild(gateHolder, 1000);

  registerInput();
  applyFitScale();
}

void MainScreen::pulse(Node* icon) {
  icon->runAction(act::seq({act::scaleTo(0.2f, 0.9f), act::scaleTo(0.2f, 1.0f)}));
}

bool MainScreen::onTouchBegan(Touch* t) {
  touchPoint = toLocal(t->location());
  const Vec2 p = touchPoint;
  Audio& audio = Director::get().audio();
  // Tag 1 marks the play button as used, so later taps cannot schedule the scene change again.
  if (playButton->tag() != 1 && playButton->boundingBox().contains(p)) {
    playButton->setTag(1);
    Tap_Sound();
    playParticle->setPosition(playButton->position());
    playParticle->resetSystem();
    playEffect("Sparkle_S_1.mp3");
    prefetchLevelSelect();
    scheduleOnce([this](float) { ReplaceScene(); }, "ReplaceScene", 1.5f);
  } else if (soundIcon->boundingBox().contains(p)) {
    pulse(soundIcon);
    // Effects are stopped before the tap sound starts; the other way round the tap would be cut
    // off.
    audio.stopAllEffects();
    Tap_Sound();
    Sound_On_Off_Method();
  } else if (musicIcon->boundingBox().contains(p)) {
    pulse(musicIcon);
    audio.stopAllEffects();
    Tap_Sound();
    Music_On_Off_Method();
  } else if (moreIcon->boundingBox().contains(p)) {
    pulse(moreIcon);
    openGate(2);
  } else if (rateIcon->boundingBox().contains(p)) {
    pulse(rateIcon);
    openGate(1);
  } else if (privacyIcon->boundingBox().contains(p)) {
    pulse(privacyIcon);
    openGate(3);
  }
  return true;
}

void MainScreen::openGate(int tag) {
  Tap_Sound();
  // The gate call below carries no action number, so the holder gets it first.
  gateHolder->setTag(tag);
  ParentalGate::LCREATE_CHECK(gateHolder, &MainScreen::protectedAction);
}

// Static, so it can be handed to the gate as a plain function pointer without a MainScreen.
// Numbers other than 1 to 3 do nothing.
void MainScreen::protectedAction(int tag) {
  switch (tag) {
    case 1:
      Director::get().url().open(BISCUIT_STORE_URL);
      break;
    case 2:
      AdCall_Jni::MoreGame();
      break;
    case 3:
      Director::get().url().open(BISCUIT_PRIVACY_URL);
      break;
    default:
      break;
  }
}

void MainScreen::onTouchMoved(Touch* t) { touchPoint = toLocal(t->location()); }

void MainScreen::onTouchEnded(Touch* t) {
  touchPoint = toLocal(t->location());
  logTouch(touchPoint);
}

// Writes a sound or music switch to the store at once and returns what the store now holds.
static int saveSwitch(Store& store, const char* key, int value) {
  store.setInt(key, value);
  store.flush();
  return store.getInt(key);
}

// Starting from on: sound is 1, the store takes 0 and hands it back, the volume drops, and the
// returned 0 selects the "off" picture. A value other than 0 or 1 changes nothing.
void MainScreen::Sound_On_Off_Method() {
  Store& store = Director::get().store();
  Audio& audio = Director::get().audio();
  if (sound == 1) {
    Tap_Sound();
    sound = saveSwitch(store, "sound", 0);
    audio.setEffectsVolume(0.002f);
  } else if (sound == 0) {
    sound = saveSwitch(store, "sound", 1);
    audio.setEffectsVolume(1.0f);
  } else {
    return;
  }
  soundIcon->setTexture(sound == 1 ? "Setting_SoundOn.png" : "Setting_SoundOff.png");
}

void MainScreen::Music_On_Off_Method() {
  Store& store = Director::get().store();
  Audio& audio = Director::get().audio();
  if (Music == 1) {
    // The key has a capital M, unlike "sound"; another spelling would lose the player's saved
    // choice.
    Music = saveSwitch(store, "Music", 0);
    audio.setMusicVolume(0.0002f);
  } else if (Music == 0) {
    Tap_Sound();
    Music = saveSwitch(store, "Music", 1);
    audio.setMusicVolume(0.4f);
  } else {
    return;
  }
  musicIcon->setTexture(Music == 1 ? "Setting_MusicOn.png" : "Setting_MusicOff.png");
}

void MainScreen::onKeyRealeased(Key key) {
  if (key == Key::Back) exitPopup->setScale(1);
}

void MainScreen::ExitLayer(int tag) {
  if (tag == 101) {
    exitPopup->setScale(0);
    isKeyBack = false;
    Director::get().end();
  } else if (tag == 102) {
    isKeyBack = false;
    exitPopup->setScale(0);
  }
}

// Runs 1.5 s after the tap on play, a head start for the prefetch begun at the tap.
void MainScreen::ReplaceScene() { enterLevelSelect(TransitionKind::CrossFade, 1.0f); }

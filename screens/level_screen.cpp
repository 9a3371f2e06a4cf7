/*
 * Lays eight cards on a strip that follows the finger and lets their scale serve as the selection.
 * The frame update enlarges the cards near the middle, and the end of a touch snaps the strip to
 * one found at full size. A play button's tag becomes whichLevel, the global that ReplaceView
 * reads a second later and that a new instance of the screen uses to scroll back to the last
 * choice.
 */
#include "screens/level_screen.h"

#include <string>

#include "app/globals.h"
#include "app/routes.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/platform/audio.h"
#include "engine/render/particles.h"
#include "engine/ui/button.h"
#include "kit/sprite_factory.h"

using namespace eng;

namespace {
// The last card sits 7 * 400 = 2800 right of the first, so a strip at -2800 shows card 7 where
// card 0 stands at 0.
constexpr float kCardSpacing = 400;
constexpr float kStripMin = -2800;
}  // namespace

Scene* LevelScreen::createScene() { return makeScene<LevelScreen>(); }

LevelScreen::LevelScreen() {
  setName("LevelScreen");
  const float g = mrXMaxGap;
  PlayingActivityCounr[1] = false;
  PlayingActivityCounr[2] = false;

  background = createSprite(this, "Level_BG.png", {568, 320}, 1, 1, 0);
  strip = Layer::create();
  strip->setPosition(g - 2800, 0);
  addChild(strip);

  for (int i = 0; i < 8; ++i) {
    auto* card = createSprite(strip, "LS_Level" + std::to_string(i) + ".png",
                              {554 + kCardSpacing * float(i), 218}, 0.8f, 0.8f, 1);
    cards[size_t(i)] = card;
    Size cs = card->contentSize();
    auto* play = Button::create("LS_PlayBakc.png");
    play->setPosition(cs.width / 2 + 20, cs.height / 2 - 170);
    play->setZoomOnPress(false);
    play->setTag(i);
    play->setClickHandler([this](Button* b) { OnButtonClick(b); });
    card->addChild(play);
    Size bs = play->contentSize();
    createSprite(play, "LS_PlayFront.png", {bs.width / 2, bs.height / 2}, 1, 1, 0);
    playButtons[size_t(i)] = play;
  }

  homeButton = Button::create("home.png");
  homeButton->setPosition(55 - g, 580);
  homeButton->setZoomOnPress(false);
  homeButton->setClickHandler([this](Button*) { homeAction(); });
  addChild(homeButton, 10);

  // Glides from the far end to the last level chosen: 3 gives -1200, which brings card 3 (554 +
  // 1200) to x 554. An index out of range leaves the strip where it started.
  if (whichLevel >= 0 && whichLevel < kLevelCount) {
    strip->runAction(
        act::seq({act::delay(0.5f), act::moveTo(2.0f, {-kCardSpacing * float(whichLevel), 0})}));
  }

  scheduleUpdate();
  registerInput();
  applyFitScale();
}

void LevelScreen::update(float) {
  for (Sprite* card : cards) {
    // Card positions are relative to the moving strip, so they pass through world space to be
    // compared in this layer's coordinates.
    float x = toLocal(card->parent()->toWorld(card->position())).x;
    // The window is 450 wide and the cards 400 apart, so at times two cards are at full size.
    card->setScale(x >= 320 && x <= 770 ? 1.0f : 0.8f);
  }
}

bool LevelScreen::onTouchBegan(Touch* t) {
  touchPoint = toLocal(t->location());
  return true;
}

void LevelScreen::onTouchMoved(Touch* t) {
  touchPoint = toLocal(t->location());
  float dx = toLocal(t->location()).x - toLocal(t->previousLocation()).x;
  float x = std::clamp(strip->position().x + dx, kStripMin, 0.0f);
  strip->setPositionX(x);
}

void LevelScreen::onTouchEnded(Touch* t) {
  touchPoint = toLocal(t->location());
  for (int i = 0; i < 8; ++i) {
    // update() assigns exactly 1.0f, so equality is enough. With two full-size cards, say at 350
    // and 750, the left one wins.
    if (cards[size_t(i)]->scaleX() == 1.0f) {
      strip->runAction(act::moveTo(0.5f, {-kCardSpacing * float(i), 0}));
      break;
    }
  }
  logTouch(touchPoint);
}

void LevelScreen::OnButtonClick(Button* button) {
  // The next scene's HUD switches delivery on before the transition starts, so the switch alone
  // cannot keep a second tap out.
  if (leaving_) return;
  leaving_ = true;
  whichLevel = button->tag();
  prefetchLevel(whichLevel);
  Node* card = button->parent();
  auto* particle = ParticleSystem::create("PlayParticle.plist");
  particle->setScale(1);
  particle->setPosition(button->position());
  card->addChild(particle, 10);
  particle->resetSystem();
  Tap_Sound();
  playEffect("particle.mp3");
  Disable_Touch();
  button->runAction(act::seq({act::scaleTo(0.2f, 0.85f), act::scaleTo(0.2f, 1.0f)}));
  // One second covers the 0.4 s button bounce; whichLevel has to be set by then.
  scheduleOnce([](float) { ReplaceView(); }, "ReplaceView", 1.0f);
}

void LevelScreen::ReplaceView() {
  Audio& audio = Director::get().audio();
  audio.stopMusic();
  audio.playMusic("Level_BGM.mp3", true);
  enterLevel(whichLevel);
}

void LevelScreen::homeAction() {
  Tap_Sound();
  Scale_In_out(homeButton, 0.1f, 1);
  prefetchMainMenu();
  scheduleOnce([](float) { enterMainMenu(TransitionKind::TiledFadeBLtoTR, 1.0f); }, "toMenu", 0.5f);
  TouchMethod(2.0f);
}

void LevelScreen::onKeyRealeased(Key key) {
  if (key != Key::Back) return;
  enterMainMenu(TransitionKind::TiledFadeBLtoTR, 1.0f);
}

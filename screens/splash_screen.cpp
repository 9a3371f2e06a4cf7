/*
 * Plays a fixed timeline rather than measuring work: the bar's action sequence alone decides when
 * the main menu opens. The prefetch begun in the constructor does not drive the bar. Touches are
 * recorded and logged but start nothing here.
 */
#include "screens/splash_screen.h"

#include "app/routes.h"
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/render/progress_timer.h"
#include "kit/sprite_factory.h"

using namespace eng;

Scene* SplashScreen::createScene() { return makeScene<SplashScreen>(); }

SplashScreen::SplashScreen() {
  setName("SplashScreen");
  // The main menu follows the loading bar: its pictures are decoded meanwhile.
  prefetchMainMenu();
  background = createSprite(this, "SplashScreen_BG.png", {568, 320}, 1, 1, 0);
  title = createSprite(this, "SplashScreen_Title.png", {568, 430}, 1, 1, 0);
  barFrame = createSprite(this, "SplashScreen_PBack.png", {553, 230}, 1, 1, 0);

  loadingBar = ProgressTimer::create(Sprite::create("SplashScreen_PFill.png"));
  // With the midpoint at the left edge and change along x only, the bar grows from left to right.
  loadingBar->setMidpoint({0, 0.5f});
  loadingBar->setBarChangeRate({1, 0});
  loadingBar->setPosition(553, 230);
  loadingBar->setPercentage(0);
  addChild(loadingBar, 0);
  // The menu opens after 0.5 + 5 + 0.5 = 6 s, with the full bar standing for the last half second.
  loadingBar->runAction(
      act::seq({act::delay(0.5f), act::progressTo(5.0f, 100), act::delay(0.5f),
                act::call([] { enterMainMenu(TransitionKind::FadeBlack, 0.5f); })}));

  caption = createSprite(this, "SplashScreen_Loading.png", {558, 157}, 1, 1, 0);
  title->runAction(act::forever(
      act::seq({act::rotateTo(0.7f, -10), act::rotateTo(0.7f, 0), act::scaleTo(0.6f, 0.85f),
                act::scaleTo(0.6f, 1.0f), act::rotateTo(0.7f, 10), act::rotateTo(0.7f, 0)})));

  registerInput();
  applyFitScale();
}

bool SplashScreen::onTouchBegan(Touch* t) {
  touchPoint = toLocal(t->location());
  return true;
}

void SplashScreen::onTouchMoved(Touch* t) { touchPoint = toLocal(t->location()); }

void SplashScreen::onTouchEnded(Touch* t) {
  touchPoint = toLocal(t->location());
  logTouch(touchPoint);
}

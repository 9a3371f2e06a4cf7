/*
 * Plays the game by tapping, alternating timed waits with touches sent through PlayContext. The
 * run goes from the main menu to level select, taps the centred card, then finishes each level
 * with its script and the next button. A step that fails goes through stuck(), which fills in the
 * report and ends the run, while an observer registered for the whole run collects scenes and
 * completions.
 */
#include "game/autoplay.h"

#include "game/levels.h"

using namespace eng;

namespace {

// Records every scene entered into the report.
struct SceneWatch : DirectorObserver {
  explicit SceneWatch(AutoplayReport& r) : report(r) { Director::get().addObserver(this); }
  ~SceneWatch() override { Director::get().removeObserver(this); }
  void sceneEntered(Scene* s) override { report.scenes.push_back(s->className()); }
  void gameEvent(const std::string& name, const std::string&) override {
    if (name == "complete") ++report.completes;
  }
  AutoplayReport& report;
};

// Returns false so a caller can record the failure and leave in one statement. A last step reads
// like "main menu: play (play button)".
bool stuck(PlayContext& ctx, AutoplayReport& report, const std::string& step) {
  report.ok = false;
  report.stuckScene = ctx.sceneName();
  report.lastStep = ctx.lastNote().empty() ? step : ctx.lastNote() + " (" + step + ")";
  return false;
}

// Taps the play button of the card shown in the middle of the strip.
bool tapCentredCard(PlayContext& ctx) {
  for (Node* b : ctx.shown("LS_PlayBakc.png")) {
    Vec2 c = PlayContext::centreOf(b);
    // Only a button whose centre lies strictly between x = 320 and 900 counts as centred; the
    // first such one is tapped.
    if (c.x > 320 && c.x < 900) {
      ctx.tap(c);
      return true;
    }
  }
  return false;
}

}  // namespace

PlayScript playScriptFor(const std::string& sceneName) {
  const game::Level* row = game::levelNamed(sceneName);
  // An unknown scene and a row without a script both give null, which the caller treats as nothing
  // to play.
  if (!row || !row->play) return nullptr;
  return row->play;
}

bool autoplayWholeGame(PlayContext& ctx, AutoplayReport& report) {
  SceneWatch watch(report);
  ctx.note("waiting for the main menu");
  if (!ctx.waitForScene("MainScreen", 15)) return stuck(ctx, report, "main menu");
  ctx.note("main menu: play");
  // The play button pops up after a second; tap it once it is there.
  if (!ctx.waitFor([&] { return bool(ctx.whereIs("MS_PlayBtnBack.png")); }, 5))
    return stuck(ctx, report, "play button");
  ctx.wait(1.8);
  // The position is looked up again after the wait, since the button may have moved while popping
  // up.
  ctx.tap(*ctx.whereIs("MS_PlayBtnBack.png"));
  if (!ctx.waitForScene("LevelScreen", 5)) return stuck(ctx, report, "level select");
  ctx.note("level select: first card");
  ctx.wait(2.7);  // the strip glides back to the current card
  if (!tapCentredCard(ctx)) return stuck(ctx, report, "card play button");

  for (int level = 0; level < kLevelCount; ++level) {
    ctx.note("entering level " + std::to_string(level));
    // Waits until the transition is over and input is enabled, so the script's first touches are
    // not sent too early.
    if (!ctx.waitFor(
            [&] {
              return !Director::get().inTransition() && ctx.sceneName() != "LevelScreen" &&
                     Director::get().events().isEnabled();
            },
            6))
      return stuck(ctx, report, "level " + std::to_string(level));
    std::string name = ctx.sceneName();
    if (PlayScript script = playScriptFor(name); script && !script(ctx))
      return stuck(ctx, report, name + " play script");
    ctx.note(name + ": done button");
    if (!ctx.waitFor([&] { return bool(ctx.whereIs("NextBtn.png")); }, 30))
      return stuck(ctx, report, "done button");
    ctx.wait(1.2);  // it glides into place
    ctx.tap(*ctx.whereIs("NextBtn.png"));
    // Gives the tap time to take effect; otherwise the next pass's wait could succeed at once on
    // the level just finished.
    ctx.wait(0.2);
  }
  ctx.note("back at level select");
  if (!ctx.waitForScene("LevelScreen", 6)) return stuck(ctx, report, "level select at the end");
  report.ok = true;
  return true;
}

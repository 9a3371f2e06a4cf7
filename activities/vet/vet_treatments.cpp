// What each tool does when it meets the puppy, and how each step ends.
#include <string>

#include "activities/vet/vet_view.h"
#include "engine/actions/actions.h"
#include "engine/render/progress_timer.h"
#include "kit/hand_indication.h"

using namespace eng;
using namespace vet;

namespace {

// Shared by tools that slide in from the side: the towel and the nail cutter play it both on
// arriving and on leaving.
constexpr const char* kEntrySound = "Tool Entry & Exit 1.mp3";

// Joins the three parts without padding the number: ("CV_Nail", 3, "_2.png") gives
// "CV_Nail3_2.png", and with the default suffix ("CV_BandageThumb", 2) gives
// "CV_BandageThumb2.png".
std::string numbered(const char* prefix, int n, const char* suffix = ".png") {
  return prefix + std::to_string(n) + suffix;
}

// Scale to 0.85 and back, half seconds each way.
act::Fn squeeze(float half) { return act::seq({act::scaleTo(half, 0.85f), act::scaleTo(half, 1)}); }

// A thing waiting to be taken pulses.
Action* pulse() { return act::forever(squeeze(0.2f)); }

}  // namespace

// --- 1. Tweezers: four thorns, then four bits of dirt, onto the tray --------------------------

void CareView::tweezersBegan(Vec2 p) {
  // Touches elsewhere are ignored here, so toolActive stays false and the moves and the release
  // that follow return at once.
  if (tools.toolAt(p) != kTweezers) return;
  press(kTweezers);
  toolActive[kTweezers] = true;
  ShowHint(kTweezers);
}

// Carries one item at a time from the puppy to the tray. Opacity doubles as state here: a body
// item at kEnabled may be plucked, one at 0 has been. The dirt becomes pluckable when countItem
// raises it to kEnabled after the last thorn.
void CareView::tweezersMoved(Vec2 p) {
  if (!toolActive[kTweezers]) return;
  tools.follow(kTweezers, p);
  // The probe is shared by the tools, so this scale outlives the step. towelMoved sets it back to
  // 1, and the later tools rely on that, as they set its place but not its scale.
  contactProbe->setScale(kTweezersProbeScale);
  setProbe(kProbeOffset[kTweezers]);
  // toolActive is tested on each round because putting down the last item can end the step inside
  // this loop, and tweezersDone clears the flag.
  for (int k = 1; k <= kItemCount && toolActive[kTweezers]; ++k) {
    Sprite* item = bodyItems[size_t(k)];
    if (!itemHeld && item->opacity() == kEnabled && probeTouches(item)) {
      itemHeld = true;
      playEffect("pick_up_general_item.mp3");
      item->setOpacity(0);
      hint()->HideArrow();
      // The arrow waits for the tray where it is coming to, not where it waits off screen.
      arrowAt(kTrayIn, 1);
      // Items up to kThornCount are thorns and the rest are dirt, so the index alone picks what
      // the tweezers are seen to hold.
      toolSprites[kTweezers]->setTexture(k <= kThornCount ? "CV_UseTool1_1.png"
                                                          : "CV_UseTool1_2.png");
      tray->runAction(act::moveTo(kTrayMoveTime, kTrayIn));
      // Remembered because the tray is reached in a later round or a later move, when k no longer
      // names the plucked item.
      heldItem = k;
    } else if (itemHeld && trayItems[size_t(k)]->opacity() == kEnabled && probeTouches(tray)) {
      // k merely found a tray item that is still unused; what lands is heldItem, which itemOnTray
      // looks up itself.
      itemOnTray();
    }
  }
}

// The plucked item and the one on the tray are two sprites with the same index: the first was made
// transparent on plucking, and its twin is shown here.
void CareView::itemOnTray() {
  playEffect("tweezers_on_tray.mp3");
  toolSprites[kTweezers]->setTexture("CV_UseTool1.png");
  Sprite* onTray = trayItems[size_t(heldItem)];
  onTray->setVisible(true);
  // Takes the twin out of the kEnabled test in tweezersMoved, so it no longer counts as a free
  // place.
  onTray->setOpacity(kWaiting);
  // A jump by {0, 0} goes up 130 and lands where it began, while the item makes one full turn.
  onTray->runAction(act::spawn({act::rotateBy(0.7f, 360), act::jumpBy(0.6f, {0, 0}, 130, 1)}));
  itemHeld = false;
  // The counter is shared by the steps, and the tests against 2, 4 or kItemCount hold only if each
  // step starts it from zero.
  ++steps.counter;
  hint()->HideArrow();
  ShowHint(kTweezers);
  hint()->Particle(tray->position(), 0.2f, false);
  countItem();
}

// Called after the counter has gone up by one, so each equality is met once: first when the last
// thorn is gone, then when the last bit of dirt is.
void CareView::countItem() {
  if (steps.counter == kThornCount) {
    // The thorns go away with the tray; then the dirt may be plucked.
    tray->runAction(act::seq(
        {act::delay(kTrayLeaveDelay), act::moveTo(kTrayMoveTime, kTrayAway), act::call([this] {
           // The dirt is enabled only once the tray is fully away, so nothing can be plucked while
           // the tray is still leaving and would have to turn back.
           for (int k = kThornCount + 1; k <= kItemCount; ++k)
             bodyItems[size_t(k)]->setOpacity(kEnabled);
           // Hidden while the tray is out of sight, so that it comes back empty for the dirt.
           for (int k = 1; k <= kThornCount; ++k) trayItems[size_t(k)]->setVisible(false);
         })}));
  } else if (steps.counter == kItemCount) {
    steps.finish();
  }
}

// Lifting the finger puts the tweezers back. An item still held is counted as removed, so the step
// can end without that item ever reaching the tray.
void CareView::tweezersEnded(Vec2) {
  if (!toolActive[kTweezers]) return;
  hint()->HideArrow();
  putBack(kTweezers);
  toolActive[kTweezers] = false;
  if (!itemHeld) return;
  // Let go over the puppy, the item falls off the screen: it is gone all the same.
  Sprite* dropped = trayItems[size_t(heldItem)];
  dropped->setVisible(true);
  // The tray items are placed in the tray's own space, so the probe's position goes through world
  // space first. Without this the item would start falling from the wrong spot.
  dropped->setPosition(tray->toLocal(toWorld(contactProbe->position())));
  dropped->runAction(act::moveBy(kItemFallTime, {0, kItemFall}));
  toolSprites[kTweezers]->setTexture("CV_UseTool1.png");
  itemHeld = false;
  ++steps.counter;
  ShowHint(kTweezers);
  // countItem acts at these two totals alone. At the others the tweezers are still needed at once,
  // so the hint points back to them.
  if (steps.counter == kThornCount || steps.counter == kItemCount)
    countItem();
  else
    ToolHint(kTweezers);
}

// Closes the step: the tweezers are retired before the towel is made ready, and the tray leaves in
// its own time without holding up the next tool.
void CareView::tweezersDone() {
  hint()->HideArrow();
  release(kTweezers);
  tools.retire(kTweezers);
  toolIcons[kTweezers]->setVisible(true);
  toolSprites[kTweezers]->setVisible(false);
  tools.ready(kTowel);
  ToolHint(kTowel);
  doneSignSpin(kTweezers, 0);
  tray->runAction(act::seq({act::delay(kTrayLeaveDelay), act::moveTo(kTrayMoveTime, kTrayAway)}));
  toolActive[kTweezers] = false;
}

// --- 2. Towel: two dirt patches ---------------------------------------------------------------

void CareView::towelBegan(Vec2 p) {
  // The towel is taken in two touches: the button brings the large thumb in, and a touch on the
  // thumb picks the towel up.
  if (tools.toolAt(p) == kTowel) {
    press(kTowel);
    towelThumb->runAction(act::seq({act::moveTo(kTowelThumbInTime, kTowelThumbIn),
                                    act::call([] { playEffect(kEntrySound); })}));
    toolIcons[kTowel]->setVisible(false);
    // Runs alongside the slide above; one changes the scale and the other the position, so they
    // don't disturb each other.
    towelThumb->runAction(pulse());
  } else if (hit(towelThumb, p)) {
    Tap_Sound();
    towelHeld = true;
    hint()->HideArrow();
    ShowHint(kTowel);
    // Stops the endless pulse while the towel is in use; towelEnded starts it again if work
    // remains.
    towelThumb->stopAllActions();
  }
}

// Rubs the patches by lowering their opacity. Each move that touches a patch takes off one step,
// so a finger held still cleans nothing.
void CareView::towelMoved(Vec2 p) {
  if (!towelHeld) return;
  toolSprites[kTowel]->setVisible(true);
  toolSprites[kTowel]->setPosition(p);
  contactProbe->setScale(1);
  setProbe(kProbeOffset[kTowel]);
  for (int k = 1; k <= 2; ++k) {
    Sprite* dirt = towelDirt[size_t(k)];
    if (dirt->opacity() <= kTowelCleanBelow || !probeTouches(dirt)) continue;
    int o = dirt->opacity() - kTowelRubStep;
    dirt->setOpacity(uint8_t(o));
    tools.rubSound(kTowel, background);
    if (o >= kTowelCleanBelow) continue;
    dirt->setOpacity(0);
    hint()->Particle(dirt->position(), 0.2f, false);
    ++steps.counter;
    hint()->HideArrow();
    ShowHint(kTowel);
    if (steps.counter == 2) {
      steps.finish();
      // Leaves at once, since the step is over and nothing more should be rubbed in this move.
      return;
    }
  }
}

void CareView::towelEnded(Vec2) {
  // Once towelDone has cleared towelHeld, lifting the finger after the last patch stops here.
  // Otherwise the thumb would start pulsing again while it leaves.
  if (!towelHeld) return;
  toolSprites[kTowel]->setVisible(false);
  towelHeld = false;
  hint()->HideArrow();
  towelThumb->runAction(pulse());
  release(kTowel);
}

void CareView::towelDone() {
  toolIcons[kTowel]->setVisible(true);
  hint()->HideArrow();
  toolSprites[kTowel]->setVisible(false);
  release(kTowel);
  tools.retire(kTowel);
  doneSignSpin(kTowel, 0);
  towelHeld = false;
  towelThumb->setOpacity(kWaiting);
  // The thumb waits 0.5 seconds, then sounds and slides out for 0.6, so it is gone after 1.1
  // seconds. The next tool doesn't wait for it.
  towelThumb->runAction(act::seq({act::delay(0.5f), act::call([] { playEffect(kEntrySound); }),
                                  act::moveTo(0.6f, kTowelThumbStart)}));
  tools.ready(kDropper);
  ToolHint(kDropper);
}

// --- 3. Eye dropper: both red eyes ------------------------------------------------------------

void CareView::dropperBegan(Vec2 p) {
  if (tools.toolAt(p) != kDropper) return;
  press(kDropper);
  toolActive[kDropper] = true;
  ShowHint(kDropper);
}

void CareView::dropperMoved(Vec2 p) {
  if (!toolActive[kDropper]) return;
  tools.follow(kDropper, p);
  setProbe(kProbeOffset[kDropper]);
  for (int k = 1; k <= 2; ++k) {
    // treatEye lowers the target to kWaiting, so an eye that has had its drops is passed over from
    // then on.
    if (eyeTargets[size_t(k)]->opacity() == kEnabled && probeTouches(eyeTargets[size_t(k)])) {
      treatEye(k);
      return;
    }
  }
}

// Treats one eye without further input: the dropper jumps to its fixed place, and the drops, the
// fading redness and the dropper's own frames run side by side on their own delays.
void CareView::treatEye(int k) {
  if (k == 2) release(kDropper);
  hint()->HideArrow();
  Sprite* dropper = toolSprites[kDropper];
  dropper->setPosition(kDropperAt[size_t(k)]);
  eyeTargets[size_t(k)]->setOpacity(kWaiting);
  // Each eye owns three drops in a row: k = 1 gives drops 1 to 3, and k = 2 gives drops 4 to 6.
  for (int d = 3 * k - 2; d <= 3 * k; ++d) {
    eyeDrops[size_t(d)]->runAction(
        act::seq({act::delay(kEyeDropDelay[size_t(d)]), act::show(), act::moveBy(0.7f, {0, -25}),
                  act::call([] { playEffect("Drop.mp3"); }), act::hide()}));
  }
  // The texture is reset only after the dropper is hidden, so the change back to the first picture
  // isn't seen.
  dropper->runAction(
      act::seq({act::delay(kDropperHideAfter[size_t(k)]), act::hide(), act::call([this, dropper] {
                  dropper->setTexture("CV_UseTool3.png");
                  toolIcons[kDropper]->setVisible(true);
                })}));
  // The redness starts to fade after 0.6 seconds and is gone at 1.6.
  redEyes[size_t(k)]->runAction(act::seq({act::delay(0.6f), act::fadeTo(1.0f, 0)}));
  quietFor(kEyeQuiet);
  ++steps.counter;
  dropper->runAction(act::seq(
      {act::delay(0.3f),
       act::animate({"CV_UseTool3_1.png", "CV_UseTool3_2.png", "CV_UseTool3_3.png"}, 0.7f)}));
  // The second eye needs the dropper taken again.
  toolActive[kDropper] = false;
  if (steps.counter == 2) steps.finish();
}

void CareView::dropperEnded(Vec2) { releaseHandTool(kDropper); }

void CareView::dropperDone() {
  hint()->HideArrow();
  burstOverPuppy(3);
  tools.retire(kDropper);
  tools.ready(kScanner);
  release(kDropper);
  doneSignSpin(kDropper, 2.3f);
  groupChange(1, 2, 3);
}

// --- 4. Paw scanner: opens the nail popup -----------------------------------------------------

void CareView::scannerBegan(Vec2 p) {
  if (tools.toolAt(p) != kScanner) return;
  press(kScanner);
  toolActive[kScanner] = true;
  ShowHint(kScanner);
  toolIcons[kScanner]->setVisible(false);
}

// The first touch on the paw starts a timed chain: the scanner pulses, the popup opens, then the
// cutter slides in. The step itself is finished at once and doesn't wait for the chain.
void CareView::scannerMoved(Vec2 p) {
  if (!toolActive[kScanner]) return;
  tools.follow(kScanner, p);
  setProbe(kProbeOffset[kScanner]);
  if (pawTarget->opacity() != kEnabled || !probeTouches(pawTarget)) return;
  hint()->HideArrow();
  // Keeps later moves from starting the scan again.
  pawTarget->setOpacity(kWaiting);
  Sprite* scanner = toolSprites[kScanner];
  scanner->setPosition(kScannerAt);
  // Three squeezes of 0.6 seconds take 1.8, so the pulsing is over before the popup starts to open
  // at 2 seconds.
  scanner->runAction(act::repeat(squeeze(0.3f), 3));
  // The scanner is set waiting rather than retired here; nailsDone retires it when the popup's
  // work is done.
  tools.wait(kScanner);
  toolActive[kScanner] = false;
  playEffect("beep.mp3");
  nailLayer->runAction(act::seq({act::delay(2), act::scaleTo(0.2f, 1), act::call([scanner] {
                                   scanner->setVisible(false);
                                   playEffect("pop_up_open.mp3");
                                 })}));
  nailShade->setOpacity(255);
  // The popup is fully open at 2.2 seconds and the cutter starts at 3, arriving at 3.7.
  nailCutter->runAction(act::seq({act::delay(3), act::call([] { playEffect(kEntrySound); }),
                                  act::moveTo(0.7f, kCutterParked)}));
  nailCutter->runAction(pulse());
  steps.finish();
}

void CareView::scannerEnded(Vec2) { releaseHandTool(kScanner); }

// --- 5. Nail cutter: four nails in the popup --------------------------------------------------

void CareView::cutterBegan(Vec2 p) {
  // The cutter is not picked through tools.toolAt like the others: it is a sprite of its own, so
  // it is hit directly and has its own held flag.
  if (!hit(nailCutter, p)) return;
  Tap_Sound();
  cutterHeld = true;
  nailCutter->stopAllActions();
  ShowHint(kHintNail);
}

void CareView::cutterMoved(Vec2 p) {
  if (!cutterHeld) return;
  nailCutter->setPosition(p);
  setProbe(kCutterProbeOffset);
  // The nails are only there to cut while their popup shows.
  if (!panelOpen(nailLayer)) return;
  for (int k = 1; k <= 4; ++k) {
    if (nails[size_t(k)]->opacity() == kEnabled && probeTouches(nails[size_t(k)])) {
      cutNail(k);
      // One nail for each grip: cutNail drops the cutter, so going on with the loop could cut a
      // second nail in the same move.
      return;
    }
  }
}

// Cuts one nail on timers. The nail is marked at once, but its picture changes after 2 seconds,
// when the loose tip appears.
void CareView::cutNail(int k) {
  Sprite* nail = nails[size_t(k)];
  nail->setOpacity(kWaiting);
  hint()->HideArrow();
  nailCutter->setPosition(kNailCutPoints[size_t(k)]);
  nailCutter->runAction(act::repeat(
      act::seq(
          {act::animate({"CV_NailCutter1.png", "CV_NailCutter2.png", "CV_NailCutter1.png"}, 0.4f),
           act::call([] { playEffect("DT_cutter.mp3"); })}),
      2));
  // The tip shows at 2 seconds, hops in place until 2.7 and has dropped out by 3.4. nailsDone
  // waits the same 3.4 seconds before it closes the popup.
  nailTips[size_t(k)]->runAction(
      act::seq({act::delay(2), act::show(), act::jumpBy(0.7f, {0, 0}, 100, 1),
                act::moveBy(0.7f, {0, -500})}));
  nail->runAction(act::seq({act::delay(2), act::call([nail, k] {
                              nail->setTexture(numbered("CV_Nail", k, "_2.png"));
                            })}));
  // Makes cutterEnded return early, so the cutter stays at the nail to finish its cuts instead of
  // jumping back to its parking place.
  cutterHeld = false;
  ++steps.counter;
  quietFor(2.1f);
  if (steps.counter == 4) steps.finish();
}

// Reached with the cutter still held only when no nail was cut in this grip; it then parks and
// pulses to be taken again.
void CareView::cutterEnded(Vec2) {
  if (!cutterHeld) return;
  nailCutter->setPosition(kCutterParked);
  cutterHeld = false;
  hint()->HideArrow();
  nailCutter->runAction(pulse());
}

void CareView::nailsDone() {
  hint()->HideArrow();
  toolIcons[kScanner]->setVisible(true);
  burstOverPuppy(3);
  tools.retire(kScanner);
  doneSignSpin(kScanner, 3);
  release(kScanner);
  nailCutter->runAction(act::seq(
      {act::delay(3), act::call([] { playEffect(kEntrySound); }), act::moveBy(0.7f, {-1200, 0})}));
  // The order matters: the shade clears at 3.4 seconds, the popup has shrunk away by 3.6, and only
  // then is the spray made ready, so it can't be used behind the popup.
  nailLayer->runAction(act::seq({act::delay(3.4f), act::call([this] { nailShade->setOpacity(0); }),
                                 act::scaleTo(0.2f, 0), act::call([this] {
                                   tools.ready(kSpray);
                                   ToolHint(kSpray);
                                 })}));
}

// --- 6. Spray: the four wounds ----------------------------------------------------------------

void CareView::sprayBegan(Vec2 p) {
  if (tools.toolAt(p) != kSpray) return;
  press(kSpray);
  toolActive[kSpray] = true;
  ShowHint(kSpray);
}

void CareView::sprayMoved(Vec2 p) {
  if (!toolActive[kSpray]) return;
  tools.follow(kSpray, p);
  setProbe(kProbeOffset[kSpray]);
  // The plucked thorns keep their boxes where they were: the wounds are under them.
  for (int k = 1; k <= kThornCount && toolActive[kSpray]; ++k) {
    Sprite* thorn = bodyItems[size_t(k)];
    // The tag holds the state here because opacity can't: plucking left the thorns at 0. One
    // stroke may spray several wounds, as the tool stays active between them.
    if (thorn->tag() == kUnsprayed && probeTouches(thorn)) sprayWound(k);
  }
}

void CareView::sprayWound(int k) {
  hint()->HideArrow();
  // Marked before anything else, so further moves over this wound don't spray or count it again.
  bodyItems[size_t(k)]->setTag(kSprayedTag);
  Sprite* spray = toolSprites[kSpray];
  spray->setPosition(kSprayPoints[size_t(k)]);
  quietFor(2);
  spray->runAction(act::repeat(
      act::animate({"CV_UseTool5.png", "CV_UseTool5_1.png", "CV_UseTool5.png"}, 0.2f), 2));
  playEffect("cleaningSpray.mp3");
  sprayMist->runAction(act::seq({act::delay(0.2f), act::blink(1, 2)}));
  ++steps.counter;
  // bandageMoved looks for exactly kSprayed, so a wound can take a bandage only when this fade
  // ends, 1 second after the spray.
  redDots[size_t(k)]->runAction(act::seq({act::delay(0.5f), act::fadeTo(0.5f, kSprayed)}));
  ShowHint(kSpray);
  if (steps.counter == 4) steps.finish();
}

void CareView::sprayEnded(Vec2) { releaseHandTool(kSpray); }

void CareView::sprayDone() {
  hint()->HideArrow();
  burstOverPuppy();
  tools.retire(kSpray);
  tools.ready(kBandages);
  // The sprite and its icon change places at 2 seconds, which leaves the last spraying in view.
  toolSprites[kSpray]->runAction(act::seq({act::delay(2), act::hide()}));
  toolIcons[kSpray]->runAction(act::seq({act::delay(2), act::show()}));
  // Also ends the loop in sprayMoved if the last wound was sprayed from there.
  toolActive[kSpray] = false;
  ToolHint(kBandages);
  doneSignSpin(kSpray, 2);
  release(kSpray);
}

// --- 7. Bandages: one on each sprayed wound ---------------------------------------------------

void CareView::bandageBegan(Vec2 p) {
  if (tools.toolAt(p) == kBandages) {
    press(kBandages);
    bandagePanel->runAction(act::scaleTo(kPanelOpenTime, 1, 1));
    bandageThumbs[1]->runAction(pulse());
    ShowHint(kStethoscope);
  }
  // A collapsed panel has no inside: nothing in it can be hit until it opens.
  if (!panelOpen(bandagePanel)) return;
  // The thumbs live in the panel's space, so the touch is converted for them, while the dragged
  // copies use p as it is.
  Vec2 inPanel = bandagePanel->toLocal(touchWorld());
  for (int k = 1; k <= kBandageCount; ++k) {
    if (!hit(bandageThumbs[size_t(k)], inPanel)) continue;
    Tap_Sound();
    // The first thumb alone pulses as a hint, so that one is stopped whichever bandage was picked.
    bandageThumbs[1]->stopAllActions();
    bandageThumbs[size_t(k)]->setVisible(false);
    bandageDrags[size_t(k)]->setVisible(true);
    bandageDrags[size_t(k)]->setPosition(p);
    bandageHeld = true;
    chosenBandage = k;
    ShowHint(kHintBandage);
    return;
  }
}

void CareView::bandageMoved(Vec2 p) {
  if (!bandageHeld) return;
  bandageDrags[size_t(chosenBandage)]->setPosition(p);
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= kBandageCount; ++j) {
      Sprite* dot = redDots[size_t(i)];
      if (dot->opacity() == kSprayed &&
          dot->boundingBox().intersects(bandageDrags[size_t(j)]->boundingBox()))
        bandageWound(i, j);
    }
  }
}

void CareView::bandageWound(int i, int j) {
  // With the dot no longer at kSprayed, this wound can't be bandaged or counted twice.
  redDots[size_t(i)]->setOpacity(0);
  playEffect("band_aid_remove.mp3");
  Sprite* worn = bodyBandages[size_t(i)];
  worn->setTexture(numbered("CV_BandageThumb", chosenBandage));
  worn->setVisible(true);
  // The same bandage may be used again.
  bandageThumbs[size_t(j)]->setVisible(true);
  // Moved away at once because the loops in bandageMoved are still running, and the same box could
  // otherwise meet another wound.
  bandageDrags[size_t(j)]->setPosition(kFarAway);
  hint()->Particle(worn->position(), 0.2f, false);
  bandageHeld = false;
  ++steps.counter;
  hint()->HideArrow();
  if (steps.counter == 4) steps.finish();
}

// A bandage let go off the wounds returns to the panel: the dragged copy is hidden and its thumb
// shown again. After a bandage has been applied the guard skips this.
void CareView::bandageEnded(Vec2) {
  if (!bandageHeld) return;
  bandageDrags[size_t(chosenBandage)]->setVisible(false);
  bandageThumbs[size_t(chosenBandage)]->setVisible(true);
  bandageHeld = false;
  hint()->HideArrow();
}

void CareView::bandagesDone() {
  hint()->HideArrow();
  toolIcons[kBandages]->setVisible(true);
  burstOverPuppy();
  // Scaling to nothing also closes the panel to touches, since bandageBegan looks inside it only
  // while it is open.
  bandagePanel->runAction(act::scaleTo(kBandagePanelCloseTime, 0, 0));
  tools.ready(kThermometer);
  doneSignSpin(kBandages, 0);
  release(kBandages);
  groupChange(2, 3, 2);
}

// --- 8. Thermometer ---------------------------------------------------------------------------

void CareView::thermometerBegan(Vec2 p) {
  if (tools.toolAt(p) != kThermometer) return;
  press(kThermometer);
  toolActive[kThermometer] = true;
  ShowHint(kThermometer);
}

void CareView::thermometerMoved(Vec2 p) {
  if (!toolActive[kThermometer]) return;
  tools.follow(kThermometer, p);
  setProbe(kProbeOffset[kThermometer]);
  if (mouthTarget->opacity() == kEnabled && probeTouches(mouthTarget)) takeTemperature();
}

// Starts the measuring and lets go of the finger's control at once. The thermometer stays in the
// mouth until the timer runs out, and the closing work is done there.
void CareView::takeTemperature() {
  hint()->HideArrow();
  mouthTarget->setOpacity(kWaiting);
  Sprite* thermometer = toolSprites[kThermometer];
  thermometer->setPosition(kThermometerAt);
  thermoBar->runAction(
      act::seq({act::delay(kThermoBarDelay), act::progressTo(kThermoBarTime, 100)}));
  toolActive[kThermometer] = false;
  // Retired at the start of the measuring, while the stethoscope becomes ready only at its end, so
  // the two tools don't overlap.
  tools.retire(kThermometer);
  playEffect("A_Breathing.mp3");
  thermometer->runAction(act::seq({act::delay(kThermoMeasure), act::call([this, thermometer] {
                                     thermometer->setVisible(false);
                                     toolIcons[kThermometer]->setVisible(true);
                                     tools.ready(kStethoscope);
                                     ToolHint(kStethoscope);
                                     doneSignSpin(kThermometer, 0);
                                     release(kThermometer);
                                     steps.finish("thermometer");
                                   })}));
}

void CareView::thermometerEnded(Vec2) { releaseHandTool(kThermometer); }

// --- 9. Stethoscope ---------------------------------------------------------------------------

void CareView::stethoscopeBegan(Vec2 p) {
  if (tools.toolAt(p) != kStethoscope) return;
  press(kStethoscope);
  toolActive[kStethoscope] = true;
}

// Places the sprite itself instead of using tools.follow, because the two axes follow the finger
// by different rules.
void CareView::stethoscopeMoved(Vec2 p) {
  if (!toolActive[kStethoscope]) return;
  toolIcons[kStethoscope]->setVisible(false);
  Sprite* stethoscope = toolSprites[kStethoscope];
  stethoscope->setVisible(true);
  stethoscope->setLocalZOrder(1);
  // The chest piece hangs at the left end of the long tube; it only follows the finger
  // sideways while the finger is right of the puppy's middle.
  if (p.x > kStethoscopeFollowRightOf) stethoscope->setPositionX(p.x + kStethoscopeDx);
  stethoscope->setPositionY(p.y + kStethoscopeDy);
  setProbe(kProbeOffset[kStethoscope]);
  // chestTarget has no opacity test, so toolActive is the one guard against a second start;
  // listenToHeart clears it.
  if (probeTouches(chestTarget)) listenToHeart();
}

void CareView::listenToHeart() {
  playEffect("A_heart_beat.mp3");
  hint()->HideArrow();
  Sprite* stethoscope = toolSprites[kStethoscope];
  stethoscope->setPosition(kStethoscopeAt);
  burstOverPuppy();
  toolActive[kStethoscope] = false;
  tools.retire(kStethoscope);
  heart->setVisible(true);
  // One beat takes 0.8 seconds and repeats without end, so the callback below has to stop it
  // before hiding the heart.
  heart->runAction(act::forever(act::seq({act::scaleTo(0.4f, 0.8f), act::scaleTo(0.4f, 1)})));
  // Listening comes first, then the tool leaves, and only after that is the medicine made ready
  // and the step finished.
  stethoscope->runAction(act::seq(
      {act::delay(kListenTime), act::moveBy(kToolLeaveTime, kToolLeaves), act::call([this] {
         toolIcons[kStethoscope]->setVisible(true);
         heart->stopAllActions();
         heart->setVisible(false);
         tools.ready(kMedicine);
         ToolHint(kMedicine);
         doneSignSpin(kStethoscope, 0);
         release(kStethoscope);
         steps.finish("stethoscope");
       })}));
}

void CareView::stethoscopeEnded(Vec2) { releaseHandTool(kStethoscope); }

// --- 10. Medicine -----------------------------------------------------------------------------

void CareView::medicineBegan(Vec2 p) {
  if (tools.toolAt(p) == kMedicine) {
    // The button stays usable: pressing it again only opens the panel again.
    press(kMedicine);
    medicinePanel->runAction(act::scaleTo(kPanelOpenTime, 1, 1));
    medicines[1]->runAction(pulse());
  }
  if (!panelOpen(medicinePanel)) return;
  Vec2 inPanel = medicinePanel->toLocal(touchWorld());
  for (int k = 1; k <= kMedicineCount; ++k) {
    if (!hit(medicines[size_t(k)], inPanel)) continue;
    Tap_Sound();
    // As with the bandages, the pulse is on the first one only and stops whichever is taken.
    medicines[1]->stopAllActions();
    medicines[size_t(k)]->setVisible(false);
    medicineDrags[size_t(k)]->setVisible(true);
    medicineDrags[size_t(k)]->setPosition(p);
    medicineHeld = true;
    chosenMedicine = k;
    arrowAt(mouthTarget->position());
    return;
  }
}

void CareView::medicineMoved(Vec2 p) {
  // medicineDone clears medicineHeld, so the remaining moves of the same touch don't finish the
  // step again.
  if (!medicineHeld) return;
  Sprite* drag = medicineDrags[size_t(chosenMedicine)];
  drag->setPosition(p);
  // Any medicine will do, whatever the thermometer left on the mouth.
  if (drag->boundingBox().intersects(mouthTarget->boundingBox())) steps.finish();
}

// A medicine let go away from the mouth goes back to its place in the panel and may be chosen
// again.
void CareView::medicineEnded(Vec2) {
  if (!medicineHeld) return;
  medicines[size_t(chosenMedicine)]->setVisible(true);
  medicineDrags[size_t(chosenMedicine)]->setVisible(false);
  medicineHeld = false;
  hint()->HideArrow();
}

void CareView::medicineDone() {
  hint()->HideArrow();
  toolIcons[kMedicine]->setVisible(true);
  feverMark->runAction(act::seq({act::delay(1), act::fadeTo(1, 0)}));
  // chosenMedicine must still name the medicine that reached the mouth: this is the copy that
  // snaps there and shrinks away.
  Sprite* drag = medicineDrags[size_t(chosenMedicine)];
  drag->setPosition(mouthTarget->position());
  drag->runAction(act::scaleTo(0.3f, 0));
  medicineHeld = false;
  quietFor(1);
  playEffect("pop_up_open.mp3");
  hint()->Particle(mouthTarget->position(), 0.2f, false);
  medicinePanel->runAction(act::scaleTo(kPanelOpenTime, 0));
  tools.retire(kMedicine);
  tools.ready(kSyringe);
  doneSignSpin(kMedicine, 0);
  release(kMedicine);
  groupChange(3, kLastGroup, 1);
}

// --- 11. Syringe and the end of the check-up --------------------------------------------------

void CareView::syringeBegan(Vec2 p) {
  if (tools.toolAt(p) != kSyringe) return;
  press(kSyringe);
  toolActive[kSyringe] = true;
  ShowHint(kStethoscope);
}

void CareView::syringeMoved(Vec2 p) {
  if (!toolActive[kSyringe]) return;
  tools.follow(kSyringe, p);
  setProbe(kProbeOffset[kSyringe]);
  // The chest is the same target the stethoscope used. giveInjection clears toolActive, so it
  // can't start twice in one touch.
  if (probeTouches(chestTarget)) giveInjection();
}

void CareView::giveInjection() {
  hint()->HideArrow();
  tools.retire(kSyringe);
  redHead->runAction(act::seq({act::delay(2), act::fadeTo(1, 0)}));
  Sprite* syringe = toolSprites[kSyringe];
  syringe->setPosition(kSyringeAt);
  toolActive[kSyringe] = false;
  playEffect("injection_levels11.mp3");
  // The fill shrinks sideways while the plunger moves 30 to the left. Both run from 0.2 to 2.2
  // seconds and need equal times to look joined.
  syringeFill->runAction(act::seq({act::delay(0.2f), act::scaleTo(2, 0, 1)}));
  syringePlunger->runAction(act::seq({act::delay(0.2f), act::moveBy(2, {-30, 0})}));
  // The syringe leaves only after kInjectTime, and the check-up is closed from the end of this
  // chain, when the tool has gone.
  syringe->runAction(act::seq({act::delay(kInjectTime), act::moveBy(kToolLeaveTime, kToolLeaves),
                               act::call([this] { checkUpFinished(); })}));
}

void CareView::syringeEnded(Vec2) { releaseHandTool(kSyringe); }

// Ends the whole check-up. The sign's turn takes 0.3 + 0.5 + 0.2 + 0.2 = 1.2 seconds, and the step
// is finished after it, just before complete is called.
void CareView::checkUpFinished() {
  toolIcons[kSyringe]->setVisible(true);
  doneSigns[kSyringe]->runAction(
      act::seq({act::scaleTo(0.3f, 1), act::rotateBy(0.5f, 360), act::scaleTo(0.2f, 1.1f),
                act::scaleTo(0.2f, 1), act::call([this] {
                  release(kSyringe);
                  steps.finish("syringe");
                  complete(0.2f);
                })}));
}

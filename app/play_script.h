// Scripted play: a script acts like a child's finger (touches and the back key, in layer
// coordinates) and waits on what is on screen, never on a scene's members.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/sprite.h"

// Drives the game for a play script. The host and the tests each provide the frame function;
// everything else is shared.
class PlayContext {
 public:
  virtual ~PlayContext() = default;
  // Advances the game by one frame (1/60 s of game time).
  virtual void frame() = 0;
  // Called with every input the script makes, in the replay format's terms (for recording).
  std::function<void(double t, const std::string& kind, eng::Vec2 p, int finger)> onInput;

  // --- Input, in the layer coordinates of the 1136 x 640 design canvas -------------------
  void down(eng::Vec2 p, int finger = 0);
  void move(eng::Vec2 p, int finger = 0);
  void up(eng::Vec2 p, int finger = 0);
  void cancel(eng::Vec2 p, int finger = 0);
  void back();
  // Presses, holds for a few frames and releases.
  void tap(eng::Vec2 p);
  // Presses at from, moves to to over seconds in small steps (the finger stays down).
  void dragTo(eng::Vec2 from, eng::Vec2 to, double seconds, int finger = 0);
  // Moves a pressed finger along to over seconds.
  void moveTo(eng::Vec2 from, eng::Vec2 to, double seconds, int finger = 0);
  // Rubs back and forth around centre (radius r) for seconds, finger down.
  void scrub(eng::Vec2 centre, float r, double seconds, int finger = 0);

  // --- Time -------------------------------------------------------------------------------
  void wait(double seconds);
  // Runs frames until cond holds or timeout seconds of game time pass; returns whether it held.
  bool waitFor(const std::function<bool()>& cond, double timeout);
  // Waits until the active scene's class name is name (and no transition runs).
  bool waitForScene(const std::string& name, double timeout = 10);
  bool waitForDelivery(double timeout = 5);
  // Announces the step, then waits until the HUD shows its done button (an activity's end);
  // pressing it is left to the caller.
  bool waitForDoneButton(const std::string& stepName, double timeout);

  // --- What is on screen ------------------------------------------------------------------
  eng::Scene* scene() const { return eng::Director::get().activeScene(); }
  std::string sceneName() const;
  // Sprites, buttons and menu items showing the picture that are shown on screen (visible,
  // non-zero scale along the way, opacity > 0).
  std::vector<eng::Node*> shown(const std::string& picture) const;
  // The layer-coordinate centre of the first shown node of the picture.
  std::optional<eng::Vec2> whereIs(const std::string& picture) const;
  // The centre of a shown node of the picture within radius of near (layer coordinates).
  std::optional<eng::Vec2> whereIsNear(const std::string& picture, eng::Vec2 near,
                                       float radius) const;
  // The first node showing the picture that a finger can reach: shown, and not scrolled out of
  // the window of a scroll view it sits in (null when none).
  eng::Node* reachable(const std::string& picture) const;
  // Waits until the picture shows and has stopped moving, turning and (unless it pulses)
  // changing size for a few frames; returns its centre in layer coordinates.
  std::optional<eng::Vec2> waitSettled(const std::string& picture, double timeout,
                                       bool pulses = false);
  // Layer coordinates of a node's centre (its content box centre).
  static eng::Vec2 centreOf(const eng::Node* n);
  // Converts layer coordinates to world points and back (through the fit scale).
  static eng::Vec2 layerToWorld(eng::Vec2 p);
  static eng::Vec2 worldToLayer(eng::Vec2 p);

  // The last step the script announced, for messages when it gets stuck.
  void note(const std::string& stepName);
  const std::string& lastNote() const { return note_; }

 private:
  std::string note_;
};

// A play script completes one scene as a child would; returns false when it got stuck.
using PlayScript = std::function<bool(PlayContext&)>;

// Plays the numbered steps first to last (inclusive) with step(ctx, n); stops at the first
// that gets stuck and returns whether all went through.
bool playStepsInOrder(PlayContext& ctx, int first, int last, bool (*step)(PlayContext&, int));

// A context that just steps the director (tests and fast headless runs).
class DirectPlayContext : public PlayContext {
 public:
  // Frames in which the game holds for a scene's pictures pass no game time; the script does
  // not see them.
  void frame() override {
    eng::Director& d = eng::Director::get();
    d.step(1.0 / 60.0);
    // While holding, a loader thread (below the frames' priority) gets the time.
    while (d.isHolding()) {
      d.textures().waitForLoader(1.0 / 60.0);
      d.step(1.0 / 60.0);
    }
  }
};

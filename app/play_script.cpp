/*
 * Turns scripted gestures into touch events and finds their targets by walking the scene tree for
 * pictures on display. Gestures and waits pass time through frame(), at 60 frames to the second,
 * and the conditional waits are built on waitFor(), which polls a condition between frames.
 * Positions found on screen come back in layer coordinates, which the input calls accept as they
 * are and convert to world points only on delivery.
 */
#include "app/play_script.h"

#include <cmath>

#include "app/globals.h"
#include "engine/ui/button.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"

using namespace eng;

// Scales about the canvas centre (568, 320), which therefore maps to itself. With mrXscale at 0.9,
// x = 668 becomes 568 + 100 * 0.9 = 658.
Vec2 PlayContext::layerToWorld(Vec2 p) {
  return {568 + (p.x - 568) * mrXscale, 320 + (p.y - 320) * mrYscale};
}

// Inverse of layerToWorld(); it divides by the fit factors, so both must be non-zero.
Vec2 PlayContext::worldToLayer(Vec2 p) {
  return {568 + (p.x - 568) / mrXscale, 320 + (p.y - 320) / mrYscale};
}

void PlayContext::down(Vec2 p, int finger) {
  // The recorder gets the layer point, before the fit scale is applied, so what it records does
  // not depend on the window's shape.
  if (onInput) onInput(Director::get().time(), "down", p, finger);
  Director::get().events().touchDown(finger, layerToWorld(p));
}

void PlayContext::move(Vec2 p, int finger) {
  if (onInput) onInput(Director::get().time(), "move", p, finger);
  Director::get().events().touchMove(finger, layerToWorld(p));
}

void PlayContext::up(Vec2 p, int finger) {
  if (onInput) onInput(Director::get().time(), "up", p, finger);
  Director::get().events().touchUp(finger, layerToWorld(p));
}

void PlayContext::cancel(Vec2 p, int finger) {
  if (onInput) onInput(Director::get().time(), "cancel", p, finger);
  Director::get().events().touchCancel(finger, layerToWorld(p));
}

void PlayContext::back() {
  if (onInput) onInput(Director::get().time(), "back", {}, 0);
  Director::get().events().keyReleased(Key::Back);
}

void PlayContext::tap(Vec2 p) {
  down(p);
  wait(0.05);
  up(p);
  frame();
}

void PlayContext::moveTo(Vec2 from, Vec2 to, double seconds, int finger) {
  // At least one step, so that even a zero duration reaches the end point. The loop starts at 1
  // because the finger is already at from: 0.5 s gives 30 moves, the last with f = 1.
  int steps = std::max(1, int(seconds * 60));
  for (int i = 1; i <= steps; ++i) {
    float f = float(i) / float(steps);
    move(from + (to - from) * f, finger);
    frame();
  }
}

void PlayContext::dragTo(Vec2 from, Vec2 to, double seconds, int finger) {
  down(from, finger);
  frame();
  moveTo(from, to, seconds, finger);
}

void PlayContext::scrub(Vec2 centre, float r, double seconds, int finger) {
  int steps = std::max(1, int(seconds * 60));
  for (int i = 0; i < steps; ++i) {
    // The sine runs 1.7 times as fast as the cosine, so the path keeps shifting across the area
    // instead of retracing one ellipse.
    double a = i * 0.35;
    Vec2 p{centre.x + r * float(std::cos(a)), centre.y + r * 0.6f * float(std::sin(a * 1.7))};
    move(p, finger);
    frame();
  }
}

void PlayContext::wait(double seconds) {
  int n = int(std::lround(seconds * 60));
  for (int i = 0; i < n; ++i) frame();
}

bool PlayContext::waitFor(const std::function<bool()>& cond, double timeout) {
  int n = int(std::lround(timeout * 60));
  // The condition is tested before the first frame, so one that already holds costs no time. A
  // timeout of 1 s allows up to 61 frames, with a last test after the final one.
  for (int i = 0; i <= n; ++i) {
    if (cond()) return true;
    frame();
  }
  return cond();
}

bool PlayContext::waitForScene(const std::string& name, double timeout) {
  return waitFor([&] { return !Director::get().inTransition() && sceneName() == name; }, timeout);
}

bool PlayContext::waitForDelivery(double timeout) {
  return waitFor([] { return Director::get().events().isEnabled(); }, timeout);
}

std::string PlayContext::sceneName() const {
  Scene* s = scene();
  return s ? s->className() : std::string();
}

namespace {
bool shows(const Sprite* s, const std::string& picture) {
  if (!s) return false;
  const std::string& f = s->file();
  // The slash makes the match cover a whole file name: "NextBtn.png" fits "ui/NextBtn.png" but not
  // "ui/BigNextBtn.png".
  return f == picture || (f.size() > picture.size() && f.ends_with("/" + picture));
}

// Buttons and menu items draw their pictures themselves; what they show counts as shown.
const Sprite* widgetPicture(Node* n) {
  if (auto* b = dynamic_cast<Button*>(n)) return b->currentPicture();
  if (auto* m = dynamic_cast<MenuItem*>(n)) return m->currentImage();
  return nullptr;
}

void collectShown(Node* n, const std::string& picture, std::vector<Node*>& out) {
  // A hidden or zero-scaled node takes its whole subtree out of the search, while zero opacity
  // below skips just the node itself and still visits its children.
  if (!n->isVisible() || n->scaleX() == 0 || n->scaleY() == 0) return;
  if (n->opacity() > 0) {
    if (shows(dynamic_cast<Sprite*>(n), picture) || shows(widgetPicture(n), picture))
      out.push_back(n);
  }
  for (auto& c : n->children()) collectShown(c.get(), picture, out);
}
}  // namespace

std::vector<Node*> PlayContext::shown(const std::string& picture) const {
  std::vector<Node*> out;
  if (Scene* s = scene()) collectShown(s, picture, out);
  return out;
}

Vec2 PlayContext::centreOf(const Node* n) {
  Size s = n->contentSize();
  return worldToLayer(n->toWorld({s.width / 2, s.height / 2}));
}

std::optional<Vec2> PlayContext::whereIs(const std::string& picture) const {
  auto v = shown(picture);
  if (v.empty()) return std::nullopt;
  return centreOf(v.front());
}

std::optional<Vec2> PlayContext::whereIsNear(const std::string& picture, Vec2 near,
                                             float radius) const {
  for (const Node* n : shown(picture)) {
    Vec2 c = centreOf(n);
    if (c.distance(near) <= radius) return c;
  }
  return std::nullopt;
}

void PlayContext::note(const std::string& stepName) { note_ = stepName; }

bool PlayContext::waitForDoneButton(const std::string& stepName, double timeout) {
  note(stepName);
  return waitFor([&] { return whereIs("NextBtn.png").has_value(); }, timeout);
}

Node* PlayContext::reachable(const std::string& picture) const {
  for (Node* n : shown(picture)) {
    Size s = n->contentSize();
    if (visibleThroughScrollViews(n, n->toWorld({s.width / 2, s.height / 2}))) return n;
  }
  return nullptr;
}

namespace {
// Where a node shows on screen: two corners, layer coordinates.
struct Footprint {
  Vec2 low, high;
  Vec2 centre() const { return (low + high) * 0.5f; }
};
}  // namespace

std::optional<Vec2> PlayContext::waitSettled(const std::string& picture, double timeout,
                                             bool pulses) {
  auto footprint = [&]() -> std::optional<Footprint> {
    auto v = shown(picture);
    if (v.empty()) return std::nullopt;
    Node* n = v.front();
    Size s = n->contentSize();
    return Footprint{worldToLayer(n->toWorld({0, 0})),
                     worldToLayer(n->toWorld({s.width, s.height}))};
  };
  std::optional<Footprint> last;
  int still = 0;
  bool ok = waitFor(
      [&] {
        auto now = footprint();
        // Corners are compared as well as the centre, because a node turning or growing about its
        // middle leaves the centre in place. For a pulsing picture the centre alone decides.
        if (now && last && now->centre().distance(last->centre()) < 0.01f &&
            (pulses ||
             (now->low.distance(last->low) < 0.01f && now->high.distance(last->high) < 0.01f)))
          ++still;
        else
          still = 0;
        last = now;
        // Six matching comparisons in a row take seven samples, a frame apart; movement or a
        // vanished picture starts the count again.
        return still >= 6;
      },
      timeout);
  if (!ok || !last) return std::nullopt;
  return last->centre();
}

bool playStepsInOrder(PlayContext& ctx, int first, int last, bool (*step)(PlayContext&, int)) {
  for (int n = first; n <= last; ++n)
    if (!step(ctx, n)) return false;
  return true;
}

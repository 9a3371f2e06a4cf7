#include "engine/actions/actions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/director.h"
#include "engine/core/sprite.h"
#include "engine/core/texture.h"

namespace eng::act {

namespace {

// Time left over after a child finished within a step, carried into what comes next.
double overshoot(const FiniteTimeAction& a) { return std::max(0.0, a.elapsed() - a.duration()); }

// --- Movement -------------------------------------------------------------------------------

// Base of the movement actions. Each one tracks the position it set last time; whatever moved
// the node since (another movement action, the game) is kept, so movements running at once on
// one node add up.
class Movement : public FiniteTimeAction {
 public:
  using FiniteTimeAction::FiniteTimeAction;
  void start(Node* target) override {
    FiniteTimeAction::start(target);
    base_ = last_ = target->position();
    begin_ = base_;
  }
  void update(float t) override {
    Vec2 now = target_->position();
    base_ += now - last_;
    Vec2 p = base_ + offset(t);
    // Only the very end lands; an easing that overshoots passes beyond 1 on its way there.
    if (t == 1.0f) p = land(p);
    target_->setPosition(p);
    last_ = p;
  }

 protected:
  // The displacement from the start position at fraction t.
  virtual Vec2 offset(float t) const = 0;
  // The position at the end. A "to" movement lands exactly on its goal along each axis on
  // which nothing else moved the node meanwhile.
  virtual Vec2 land(Vec2 p) const { return p; }
  Vec2 landOn(Vec2 p, Vec2 goal) const {
    if (base_.x == begin_.x) p.x = goal.x;
    if (base_.y == begin_.y) p.y = goal.y;
    return p;
  }
  Vec2 base_, last_, begin_;
};

// Moves by a displacement.
class MoveBy : public Movement {
 public:
  MoveBy(double d, Vec2 delta) : Movement(d), delta_(delta) {}
  FiniteTimeAction* clone() const override { return make<MoveBy>(duration_, delta_); }

 protected:
  Vec2 offset(float t) const override { return delta_ * t; }
  Vec2 delta_;
};

// Moves to a point; the displacement is measured from where the node is when it starts.
class MoveTo : public MoveBy {
 public:
  MoveTo(double d, Vec2 to) : MoveBy(d, {}), to_(to) {}
  void start(Node* target) override {
    MoveBy::start(target);
    delta_ = to_ - begin_;
  }
  FiniteTimeAction* clone() const override { return make<MoveTo>(duration_, to_); }

 protected:
  Vec2 land(Vec2 p) const override { return landOn(p, to_); }
  Vec2 to_;
};

// Jumps along a displacement: jumps arcs of the given height, landing on the line at the end
// of each.
class JumpBy : public Movement {
 public:
  JumpBy(double d, Vec2 delta, float height, int jumps)
      : Movement(d), delta_(delta), height_(height), jumps_(jumps) {}
  FiniteTimeAction* clone() const override {
    return make<JumpBy>(duration_, delta_, height_, jumps_);
  }

 protected:
  Vec2 offset(float t) const override {
    float y = 0;
    if (jumps_ > 0 && t < 1) {
      float f = std::fmod(t * float(jumps_), 1.0f);
      y = height_ * 4 * f * (1 - f);
    }
    return {delta_.x * t, delta_.y * t + y};
  }
  Vec2 delta_;
  float height_;
  int jumps_;
};

// Jumps to a point measured from where the node is when it starts.
class JumpTo : public JumpBy {
 public:
  JumpTo(double d, Vec2 to, float height, int jumps) : JumpBy(d, {}, height, jumps), to_(to) {}
  void start(Node* target) override {
    JumpBy::start(target);
    delta_ = to_ - begin_;
  }
  FiniteTimeAction* clone() const override { return make<JumpTo>(duration_, to_, height_, jumps_); }

 protected:
  Vec2 land(Vec2 p) const override { return landOn(p, to_); }
  Vec2 to_;
};

// --- Other properties: the last started action sets the value ------------------------------

// Scales from the scale at start to a goal (or by a factor of it).
class ScaleTo : public FiniteTimeAction {
 public:
  ScaleTo(double d, float sx, float sy, bool by) : FiniteTimeAction(d), sx_(sx), sy_(sy), by_(by) {}
  void start(Node* target) override {
    FiniteTimeAction::start(target);
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
    toX_ = by_ ? fromX_ * sx_ : sx_;
    toY_ = by_ ? fromY_ * sy_ : sy_;
  }
  void update(float t) override {
    target_->setScale(std::lerp(fromX_, toX_, t), std::lerp(fromY_, toY_, t));
  }
  FiniteTimeAction* clone() const override { return make<ScaleTo>(duration_, sx_, sy_, by_); }

 private:
  float sx_, sy_;
  bool by_;
  float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

// Rotates from the angle at start, linearly to a goal angle or by an amount (degrees,
// clockwise positive). A goal is reached the direct way, never wrapped to the shorter turn.
class Rotate : public FiniteTimeAction {
 public:
  Rotate(double d, float deg, bool by) : FiniteTimeAction(d), deg_(deg), by_(by) {}
  void start(Node* target) override {
    FiniteTimeAction::start(target);
    from_ = target->rotation();
    to_ = by_ ? from_ + deg_ : deg_;
  }
  void update(float t) override { target_->setRotation(std::lerp(from_, to_, t)); }
  FiniteTimeAction* clone() const override { return make<Rotate>(duration_, deg_, by_); }

 private:
  float deg_;
  bool by_;
  float from_ = 0, to_ = 0;
};

uint8_t toByte(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// Fades the opacity from its value at start to a goal, in whole 8-bit steps.
class FadeTo : public FiniteTimeAction {
 public:
  FadeTo(double d, uint8_t to) : FiniteTimeAction(d), to_(to) {}
  void start(Node* target) override {
    FiniteTimeAction::start(target);
    from_ = target->opacity();
  }
  void update(float t) override {
    target_->setOpacity(toByte(std::lerp(float(from_), float(to_), t)));
  }
  FiniteTimeAction* clone() const override { return make<FadeTo>(duration_, to_); }

 private:
  uint8_t to_;
  uint8_t from_ = 255;
};

// Tints the colour from its value at start to a goal.
class TintTo : public FiniteTimeAction {
 public:
  TintTo(double d, Color3B to) : FiniteTimeAction(d), to_(to) {}
  void start(Node* target) override {
    FiniteTimeAction::start(target);
    from_ = target->color();
  }
  void update(float t) override {
    auto mix = [t](uint8_t a, uint8_t b) { return toByte(std::lerp(float(a), float(b), t)); };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
  }
  FiniteTimeAction* clone() const override { return make<TintTo>(duration_, to_); }

 private:
  Color3B to_, from_;
};

// Hides and shows the node times times (hidden in the first half of each blink); puts back the
// visibility it found only when it finishes, not when stopped.
class Blink : public FiniteTimeAction {
 public:
  Blink(double d, int times) : FiniteTimeAction(d), times_(times) {}
  void start(Node* target) override {
    FiniteTimeAction::start(target);
    wasVisible_ = target->isVisible();
  }
  void update(float t) override {
    if (t >= 1 || times_ <= 0) {
      if (t >= 1) target_->setVisible(wasVisible_);
      return;
    }
    float slice = 1.0f / float(times_);
    target_->setVisible(std::fmod(t, slice) > slice / 2);
  }
  FiniteTimeAction* clone() const override { return make<Blink>(duration_, times_); }

 private:
  int times_;
  bool wasVisible_ = true;
};

// Waits.
class Delay : public FiniteTimeAction {
 public:
  using FiniteTimeAction::FiniteTimeAction;
  void update(float) override {}
  FiniteTimeAction* clone() const override { return make<Delay>(duration_); }
};

// --- Instant actions: zero duration, they act once on their first step ---------------------

class Instant : public FiniteTimeAction {
 public:
  Instant() : FiniteTimeAction(0) {}
  void start(Node* target) override {
    FiniteTimeAction::start(target);
    fired_ = false;
  }
  void update(float) override {
    if (fired_) return;
    fired_ = true;
    fire(target_);
  }

 protected:
  virtual void fire(Node* target) = 0;
  bool fired_ = false;
};

// Sets the visibility.
class SetVisible : public Instant {
 public:
  explicit SetVisible(bool v) : v_(v) {}
  FiniteTimeAction* clone() const override { return make<SetVisible>(v_); }

 private:
  void fire(Node* target) override { target->setVisible(v_); }
  bool v_;
};

// Sets the position.
class Place : public Instant {
 public:
  explicit Place(Vec2 p) : p_(p) {}
  FiniteTimeAction* clone() const override { return make<Place>(p_); }

 private:
  void fire(Node* target) override { target->setPosition(p_); }
  Vec2 p_;
};

// Mirrors a sprite's picture; does nothing on other nodes.
class FlipX : public Instant {
 public:
  explicit FlipX(bool f) : f_(f) {}
  FiniteTimeAction* clone() const override { return make<FlipX>(f_); }

 private:
  void fire(Node* target) override {
    if (auto* s = dynamic_cast<Sprite*>(target)) s->setFlippedX(f_);
  }
  bool f_;
};

// Removes the node from its parent with cleanup, which ends its actions (this one included).
class RemoveSelf : public Instant {
 public:
  FiniteTimeAction* clone() const override { return make<RemoveSelf>(); }

 private:
  void fire(Node* target) override { target->removeFromParent(true); }
};

// Calls a function with the values it captured.
class Call : public Instant {
 public:
  explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
  FiniteTimeAction* clone() const override { return make<Call>(fn_); }

 private:
  void fire(Node*) override {
    if (fn_) fn_();
  }
  std::function<void()> fn_;
};

// --- Compositions ---------------------------------------------------------------------------
// They step their children with the frame's time and check after every child step whether a
// call-back stopped them (stop-all from inside the node's own sequence): then they return at
// once and start nothing further.

using List = std::vector<Ptr<FiniteTimeAction>>;

List cloneAll(const List& items) {
  List out;
  out.reserve(items.size());
  for (auto& a : items) out.emplace_back(a->clone());
  return out;
}

// A composition that can also be driven by fraction (under an easing): it advances its own
// clock to fraction t of its duration, never backwards.
class Composite : public FiniteTimeAction {
 public:
  using FiniteTimeAction::FiniteTimeAction;
  void step(float dt) override { advance(dt); }
  void update(float t) override {
    double to = double(t) * duration_;
    if (first_ || to > elapsed_) advance(std::max(0.0, to - elapsed_));
  }

 protected:
  virtual void advance(double dt) = 0;
};

// Runs its elements one after another; time left over when one ends goes to the next within
// the same step, so instant elements run in order within one frame.
class Sequence : public Composite {
 public:
  explicit Sequence(List items) : Composite(total(items)), items_(std::move(items)) {}
  void start(Node* target) override {
    Composite::start(target);
    cur_ = 0;
    childStarted_ = false;
  }
  bool isDone() const override { return !first_ && cur_ >= items_.size(); }
  void stop() override {
    if (cur_ < items_.size() && childStarted_) items_[cur_]->stop();
    Composite::stop();
  }
  FiniteTimeAction* clone() const override { return make<Sequence>(cloneAll(items_)); }

 private:
  static double total(const List& items) {
    double d = 0;
    for (auto& a : items) d += a->duration();
    return d;
  }
  void advance(double dt) override {
    first_ = false;
    elapsed_ += dt;
    double left = dt;
    while (cur_ < items_.size()) {
      FiniteTimeAction* c = items_[cur_].get();
      if (!childStarted_) {
        childStarted_ = true;
        c->start(target_);
      }
      c->step(float(left));
      if (stopped_) return;
      if (!c->isDone()) return;
      left = overshoot(*c);
      ++cur_;
      childStarted_ = false;
    }
  }
  List items_;
  size_t cur_ = 0;
  bool childStarted_ = false;
};

// Runs its elements together; lasts as long as the longest.
class Spawn : public Composite {
 public:
  explicit Spawn(List items) : Composite(longest(items)), items_(std::move(items)) {}
  void start(Node* target) override {
    Composite::start(target);
    for (auto& a : items_) a->start(target);
  }
  bool isDone() const override {
    if (first_) return false;
    for (auto& a : items_)
      if (!a->isDone()) return false;
    return true;
  }
  void stop() override {
    for (auto& a : items_)
      if (!a->isDone()) a->stop();
    Composite::stop();
  }
  FiniteTimeAction* clone() const override { return make<Spawn>(cloneAll(items_)); }

 private:
  static double longest(const List& items) {
    double d = 0;
    for (auto& a : items) d = std::max(d, a->duration());
    return d;
  }
  void advance(double dt) override {
    first_ = false;
    elapsed_ += dt;
    for (auto& a : items_) {
      if (a->isDone()) continue;
      a->step(float(dt));
      if (stopped_) return;
    }
  }
  List items_;
};

// Runs its inner action times times, restarting it for each repetition. A step that spans
// several repetitions runs each of them (and their call-backs). The count of repetitions is
// kept as an integer, so 4 294 967 295 repetitions stay exact.
class Repeat : public Composite {
 public:
  Repeat(FiniteTimeAction* inner, uint32_t times)
      : Composite(inner->duration() * double(times)), inner_(inner), times_(times) {}
  void start(Node* target) override {
    Composite::start(target);
    done_ = 0;
    innerStarted_ = false;
  }
  bool isDone() const override { return !first_ && done_ >= times_; }
  void stop() override {
    if (innerStarted_) inner_->stop();
    Composite::stop();
  }
  FiniteTimeAction* clone() const override { return make<Repeat>(inner_->clone(), times_); }
  uint32_t repetitionsDone() const { return done_; }

 private:
  void advance(double dt) override {
    first_ = false;
    elapsed_ += dt;
    double left = dt;
    // An endless repeat of something instant runs it once per step rather than never
    // returning; a finite one runs all its repetitions at once.
    bool oncePerStep = inner_->duration() <= 0 && times_ == kRepeatForever;
    while (done_ < times_) {
      if (!innerStarted_) {
        innerStarted_ = true;
        inner_->start(target_);
      }
      inner_->step(float(left));
      if (stopped_) return;
      if (!inner_->isDone()) return;
      ++done_;
      innerStarted_ = false;
      left = overshoot(*inner_);
      if (oncePerStep) return;
    }
  }
  Ptr<FiniteTimeAction> inner_;
  uint32_t times_;
  uint32_t done_ = 0;
  bool innerStarted_ = false;
};

// Runs its inner action again and again; never finishes. An instant inner runs once per step.
class Forever : public Action {
 public:
  explicit Forever(FiniteTimeAction* inner) : inner_(inner) {}
  void start(Node* target) override {
    Action::start(target);
    innerStarted_ = false;
  }
  void step(float dt) override {
    double left = dt;
    for (;;) {
      if (!innerStarted_) {
        innerStarted_ = true;
        inner_->start(target_);
      }
      inner_->step(float(left));
      if (stopped_) return;
      if (!inner_->isDone()) return;
      innerStarted_ = false;
      if (inner_->duration() <= 0) return;
      left = overshoot(*inner_);
    }
  }
  bool isDone() const override { return false; }
  void stop() override {
    if (innerStarted_) inner_->stop();
    Action::stop();
  }
  Action* clone() const override { return make<Forever>(inner_->clone()); }

 private:
  Ptr<FiniteTimeAction> inner_;
  bool innerStarted_ = false;
};

// --- Easing ---------------------------------------------------------------------------------

enum class Curve { BackOut, BackIn, SineOut, PowerOut };

constexpr float kBackOvershoot = 1.70158f;

float ease(Curve c, float t, float rate) {
  switch (c) {
    case Curve::BackOut: {
      float u = t - 1;
      return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
    }
    case Curve::BackIn:
      return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    case Curve::SineOut:
      return std::sin(t * std::numbers::pi_v<float> / 2);
    case Curve::PowerOut:
      return std::pow(t, 1.0f / rate);
  }
  return t;
}

// Drives its inner action with an eased fraction of time; back curves overshoot below 0 or
// above 1, so a back-out scale to 0 passes below 0.
class Ease : public FiniteTimeAction {
 public:
  Ease(FiniteTimeAction* inner, Curve c, float rate)
      : FiniteTimeAction(inner->duration()), inner_(inner), curve_(c), rate_(rate) {}
  void start(Node* target) override {
    FiniteTimeAction::start(target);
    inner_->start(target);
  }
  void update(float t) override {
    // The ends are exact whatever the curve's rounding.
    float e = t <= 0 ? 0 : t >= 1 ? 1 : ease(curve_, t, rate_);
    inner_->update(e);
  }
  void stop() override {
    inner_->stop();
    FiniteTimeAction::stop();
  }
  FiniteTimeAction* clone() const override { return make<Ease>(inner_->clone(), curve_, rate_); }

 private:
  Ptr<FiniteTimeAction> inner_;
  Curve curve_;
  float rate_;
};

// --- Frame animation ------------------------------------------------------------------------

// Shows the pictures in turn on a sprite, each for an equal share of the time, resizing it to
// each; it ends on the last picture (or puts back the picture it found). The pictures are
// loaded when the action is made.
class Animate : public FiniteTimeAction {
 public:
  Animate(std::vector<std::string> files, float perFrame, bool restore)
      : FiniteTimeAction(double(perFrame) * double(files.size())),
        files_(std::move(files)),
        perFrame_(perFrame),
        restore_(restore) {
    auto& cache = Director::get().textures();
    for (auto& f : files_) pictures_.emplace_back(cache.get(f));
  }
  void start(Node* target) override {
    FiniteTimeAction::start(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    shown_ = -1;
    if (sprite_ && restore_) {
      original_ = sprite_->texture();
      originalFile_ = sprite_->file();
    }
  }
  void update(float t) override {
    if (!sprite_ || files_.empty()) return;
    if (t >= 1 && restore_) {
      if (shown_ != -2) {
        shown_ = -2;
        if (!originalFile_.empty() || !original_)
          sprite_->setTexture(originalFile_);
        else
          sprite_->setTexture(original_.get());
      }
      return;
    }
    int n = int(files_.size());
    int i = std::clamp(int(t * float(n)), 0, n - 1);
    if (i == shown_) return;
    shown_ = i;
    sprite_->setTexture(files_[size_t(i)]);
  }
  void stop() override {
    sprite_ = nullptr;
    FiniteTimeAction::stop();
  }
  FiniteTimeAction* clone() const override { return make<Animate>(files_, perFrame_, restore_); }

 private:
  std::vector<std::string> files_;
  std::vector<Ptr<Texture>> pictures_;  // keeps the loaded pictures in memory while it exists
  float perFrame_;
  bool restore_;
  Sprite* sprite_ = nullptr;
  int shown_ = -1;
  Ptr<Texture> original_;
  std::string originalFile_;
};

// Null elements are left out, so callers can build lists with optional steps.
List collect(const Fn* begin, const Fn* end) {
  List out;
  out.reserve(size_t(end - begin));
  for (const Fn* p = begin; p != end; ++p)
    if (*p) out.emplace_back(*p);
  return out;
}

}  // namespace

Fn moveTo(float d, Vec2 to) { return make<MoveTo>(d, to); }
Fn moveBy(float d, Vec2 delta) { return make<MoveBy>(d, delta); }
Fn jumpBy(float d, Vec2 delta, float height, int jumps) {
  return make<JumpBy>(d, delta, height, jumps);
}
Fn jumpTo(float d, Vec2 to, float height, int jumps) { return make<JumpTo>(d, to, height, jumps); }
Fn scaleTo(float d, float s) { return make<ScaleTo>(d, s, s, false); }
Fn scaleTo(float d, float sx, float sy) { return make<ScaleTo>(d, sx, sy, false); }
Fn scaleBy(float d, float s) { return make<ScaleTo>(d, s, s, true); }
Fn rotateTo(float d, float deg) { return make<Rotate>(d, deg, false); }
Fn rotateBy(float d, float deg) { return make<Rotate>(d, deg, true); }
Fn fadeTo(float d, uint8_t opacity) { return make<FadeTo>(d, opacity); }
Fn fadeIn(float d) { return make<FadeTo>(d, uint8_t(255)); }
Fn fadeOut(float d) { return make<FadeTo>(d, uint8_t(0)); }
Fn tintTo(float d, Color3B c) { return make<TintTo>(d, c); }
Fn blink(float d, int times) { return make<Blink>(d, times); }
Fn show() { return make<SetVisible>(true); }
Fn hide() { return make<SetVisible>(false); }
Fn place(Vec2 p) { return make<Place>(p); }
Fn flipX(bool flipped) { return make<FlipX>(flipped); }
Fn removeSelf() { return make<RemoveSelf>(); }
Fn delay(float d) { return make<Delay>(d); }
Fn call(std::function<void()> fn) { return make<Call>(std::move(fn)); }

Fn seq(std::initializer_list<Fn> actions) {
  return make<Sequence>(collect(actions.begin(), actions.end()));
}
Fn seq(const std::vector<Fn>& actions) {
  return make<Sequence>(collect(actions.data(), actions.data() + actions.size()));
}
Fn spawn(std::initializer_list<Fn> actions) {
  return make<Spawn>(collect(actions.begin(), actions.end()));
}
Fn repeat(Fn inner, uint32_t times) {
  if (!inner) return make<Delay>(0);
  return make<Repeat>(inner, times);
}
Action* forever(Fn inner) { return inner ? make<Forever>(inner) : nullptr; }
Fn easeBackOut(Fn inner) { return inner ? make<Ease>(inner, Curve::BackOut, 1.0f) : nullptr; }
Fn easeBackIn(Fn inner) { return inner ? make<Ease>(inner, Curve::BackIn, 1.0f) : nullptr; }
Fn easeSineOut(Fn inner) { return inner ? make<Ease>(inner, Curve::SineOut, 1.0f) : nullptr; }
Fn easeOut(Fn inner, float rate) {
  return inner ? make<Ease>(inner, Curve::PowerOut, rate > 0 ? rate : 1.0f) : nullptr;
}
Fn animate(const std::vector<std::string>& files, float delayPerFrame, bool restoreOriginal) {
  return make<Animate>(files, delayPerFrame, restoreOriginal);
}

}  // namespace eng::act

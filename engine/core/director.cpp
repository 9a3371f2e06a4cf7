#include "engine/core/director.h"

#include <algorithm>

#include "engine/platform/audio.h"
#include "engine/platform/files.h"
#include "engine/platform/random.h"
#include "engine/platform/store.h"
#include "engine/platform/url.h"

namespace eng {

namespace {
std::unique_ptr<Director>& instance() {
  static std::unique_ptr<Director> d;
  return d;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// TransitionScene

TransitionScene::TransitionScene(TransitionKind kind, float duration, Scene* in)
    : kind_(kind), duration_(duration), in_(in) {}

float TransitionScene::progress() const {
  if (duration_ <= 0) return 1.0f;
  return float(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

std::string TransitionScene::className() const {
  return in_ ? in_->className() : std::string("TransitionScene");
}

void TransitionScene::onEnter() {
  Scene::onEnter();
  if (in_) in_->onEnter();
  // Delivery is off for the whole hand-over, whatever the scenes did while being built or
  // entered (a HUD switches delivery on as it is built), so it is switched off last.
  Director::get().events().setEnabled(false);
  scheduleUpdate();
}

void TransitionScene::onExit() {
  unscheduleUpdate();
  Scene::onExit();
}

void TransitionScene::cleanup() {
  Scene::cleanup();
  in_.reset();
  out_.reset();
}

void TransitionScene::update(float dt) {
  elapsed_ += dt;
  if (elapsed_ >= duration_) finished_ = true;
}

// ---------------------------------------------------------------------------------------------
// Director

Director& Director::get() {
  auto& d = instance();
  if (!d) d.reset(new Director());
  return *d;
}

Director* Director::existing() { return instance().get(); }

Director::Director()
    : audio_(std::make_unique<SilentAudio>()),
      store_(std::make_unique<Store>()),
      files_(std::make_unique<Files>()),
      random_(std::make_unique<Random>(1)),
      url_(std::make_unique<RecordingUrlOpener>()) {}

Director::~Director() = default;

void Director::reset() {
  auto& d = instance();
  if (!d) return;
  if (d->running_) {
    Ptr<Scene> r = d->running_;
    auto* tr = dynamic_cast<TransitionScene*>(r.get());
    if (tr && tr->out_ && tr->out_->isRunning()) {
      tr->out_->onExit();
      tr->out_->cleanup();
    }
    if (r->isRunning()) r->onExit();
    r->cleanup();
  }
  for (auto& s : d->stack_) {
    if (s->isRunning()) s->onExit();
    s->cleanup();
  }
  d->running_.reset();
  d->stack_.clear();
  d->pending_.reset();
  d->op_ = Op::None;
  d->build_ = {};
  d->holding_ = false;
  AutoreleasePool::drain();
  d.reset();
  AutoreleasePool::drain();
}

Audio& Director::audio() { return *audio_; }
void Director::setAudio(std::unique_ptr<Audio> a) { audio_ = std::move(a); }
Store& Director::store() { return *store_; }
Files& Director::files() { return *files_; }
Random& Director::random() { return *random_; }
UrlOpener& Director::url() { return *url_; }
void Director::setUrlOpener(std::unique_ptr<UrlOpener> u) { url_ = std::move(u); }

void Director::addObserver(DirectorObserver* o) { observers_.push_back(o); }
void Director::removeObserver(DirectorObserver* o) { std::erase(observers_, o); }

void Director::log(const std::string& line) {
  if (logSink) logSink(line);
}

void Director::gameEvent(const std::string& name, const std::string& detail) {
  for (auto* o : std::vector<DirectorObserver*>(observers_)) o->gameEvent(name, detail);
}

void Director::notifyEntered(Scene* s) {
  enteredAt_ = time_;
  for (auto* o : std::vector<DirectorObserver*>(observers_)) o->sceneEntered(s);
}

void Director::notifyLeft(Scene* s) {
  sceneLeft_ = true;
  for (auto* o : std::vector<DirectorObserver*>(observers_)) o->sceneLeft(s);
}

Scene* Director::activeScene() const {
  if (auto* tr = dynamic_cast<TransitionScene*>(running_.get())) return tr->inScene();
  return running_.get();
}

bool Director::inTransition() const {
  return dynamic_cast<TransitionScene*>(running_.get()) != nullptr;
}

void Director::runWithScene(Scene* s) {
  if (!s || running_) return;
  stack_.emplace_back(s);
  running_ = s;
  s->onEnter();
  s->onEnterTransitionDidFinish();
  notifyEntered(s);
}

void Director::replaceScene(Scene* s) {
  if (!s) return;
  op_ = Op::Replace;
  pending_ = s;
}

void Director::replaceScene(Scene* s, TransitionKind kind, float duration) {
  if (!s) return;
  op_ = Op::Replace;
  pending_ = TransitionScene::create(kind, duration, s);
}

void Director::replaceAllScenes(Scene* s, TransitionKind kind, float duration) {
  if (!s) return;
  op_ = Op::ReplaceAll;
  pending_ = TransitionScene::create(kind, duration, s);
}

void Director::pushScene(Scene* s) {
  if (!s) return;
  op_ = Op::Push;
  pending_ = s;
}

void Director::pushScene(Scene* s, TransitionKind kind, float duration) {
  if (!s) return;
  op_ = Op::Push;
  pending_ = TransitionScene::create(kind, duration, s);
}

void Director::popScene() {
  if (stack_.size() > 1) op_ = Op::Pop;
}

void Director::enterScene(Entry how, std::function<Scene*()> build,
                          const std::vector<std::string>& pictures, TransitionKind kind,
                          float duration) {
  if (!build) return;
  textures_.prefetch(pictures);
  op_ = Op::Build;
  pending_.reset();
  build_ = {std::move(build), how, kind, duration};
}

bool Director::buildPending() {
  if (op_ != Op::Build) return true;
  if (textures_.loading()) {
    holding_ = true;
    return false;
  }
  holding_ = false;
  Build b = std::move(build_);
  build_ = {};
  op_ = Op::None;
  building_ = true;
  Scene* s = b.build();
  building_ = false;
  prefetchedFor_ = s;
  // The builder may itself have asked for another change; that one wins, as it came later.
  if (!s || op_ != Op::None) return true;
  switch (b.how) {
    case Entry::Replace:
      replaceScene(s, b.kind, b.duration);
      break;
    case Entry::ReplaceAll:
      replaceAllScenes(s, b.kind, b.duration);
      break;
    case Entry::Push:
      pushScene(s, b.kind, b.duration);
      break;
  }
  return true;
}

void Director::pause() { paused_ = true; }

void Director::resume() {
  if (!paused_) return;
  paused_ = false;
  skipNextDt_ = true;
}

Vec2 Director::pixelToCanvas(Vec2 px) const {
  return {px.x * kDesignWidth / frameSize_.width,
          (frameSize_.height - px.y) * kDesignHeight / frameSize_.height};
}

Vec2 Director::canvasToPixel(Vec2 p) const {
  return {p.x * frameSize_.width / kDesignWidth,
          frameSize_.height - p.y * frameSize_.height / kDesignHeight};
}

void Director::step(double dt) {
  if (paused_) return;
  if (holding_) {
    // The rest of the step that asked for the scene, once its pictures are in.
    ++heldSteps_;
    if (textures_.loading()) return;
    applyPending();
    afterChanges();
    return;
  }
  if (skipNextDt_) {
    dt = 0;
    skipNextDt_ = false;
  }
  time_ += dt;
  ++frames_;
  actions_.update(float(dt));
  scheduler_.update(float(dt));
  audio_->update(time_);
  applyPending();
  afterChanges();
}

void Director::afterChanges() {
  AutoreleasePool::drain();
  // Memory follows the scene: once a scene is gone, the pictures only it used go too (the
  // pushed-under scene's stay, its sprites still hold them), and so do prefetched pictures
  // nobody took, unless a scene waiting to be built still needs them.
  if (sceneLeft_) {
    sceneLeft_ = false;
    textures_.removeUnused();
    // What was decoded ahead for the scene now shown and not taken yet stays for it (a picture
    // it shows on a later tap, then not decoded in that frame); another scene's goes.
    if (op_ != Op::Build && activeScene() != prefetchedFor_) {
      textures_.dropPrefetched();
      prefetchedFor_ = nullptr;
    }
    audio_->releaseSoundsUnusedSince(enteredAt_);
  }
}

void Director::applyPending() {
  // A transition that has run its time hands over to its incoming scene.
  if (auto* tr = dynamic_cast<TransitionScene*>(running_.get()); tr && tr->finished_) {
    Ptr<TransitionScene> keep(tr);
    Ptr<Scene> out = tr->out_;
    Ptr<Scene> in = tr->in_;
    if (out) {
      out->onExit();
      if (!tr->keepOut_) {
        out->cleanup();
        notifyLeft(out.get());
      }
    }
    running_ = in;
    tr->onExit();
    tr->cleanup();
    in->onEnterTransitionDidFinish();
    events_.setEnabled(true);
  }
  if (!buildPending()) return;
  if (op_ == Op::None) return;
  Op op = op_;
  op_ = Op::None;
  Ptr<Scene> next = std::move(pending_);
  Ptr<Scene> old = running_;
  // A change asked for during a transition cuts the transition short.
  if (auto* tr = dynamic_cast<TransitionScene*>(old.get())) {
    tr->finished_ = true;
    Op saved = op;
    applyPending();
    op = saved;
    old = running_;
  }
  auto* tr = dynamic_cast<TransitionScene*>(next.get());
  Scene* logical = tr ? tr->inScene() : next.get();
  switch (op) {
    case Op::Replace:
    case Op::ReplaceAll:
    case Op::Push: {
      bool push = op == Op::Push;
      if (op == Op::ReplaceAll) {
        // The scenes under the running one are covered (already out of the running tree).
        while (stack_.size() > 1) {
          Ptr<Scene> under = stack_.front();
          stack_.erase(stack_.begin());
          under->cleanup();
          notifyLeft(under.get());
        }
      }
      if (tr) {
        tr->out_ = old;
        tr->keepOut_ = push;  // a pushed-under scene is kept, not destroyed
      } else if (old) {
        old->onExit();
        if (!push) {
          old->cleanup();
          notifyLeft(old.get());
        }
      }
      if (push || stack_.empty())
        stack_.emplace_back(logical);
      else
        stack_.back() = logical;
      running_ = next;
      next->onEnter();
      if (!tr) next->onEnterTransitionDidFinish();
      notifyEntered(logical);
      break;
    }
    case Op::Pop: {
      if (stack_.size() < 2) break;
      Ptr<Scene> top = stack_.back();
      stack_.pop_back();
      if (top->isRunning()) top->onExit();
      top->cleanup();
      notifyLeft(top.get());
      running_ = stack_.back();
      running_->onEnter();
      running_->onEnterTransitionDidFinish();
      notifyEntered(running_.get());
      break;
    }
    default:
      break;
  }
}

}  // namespace eng

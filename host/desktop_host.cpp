#include "host/desktop_host.h"

#include <SDL_image.h>
#include <sys/stat.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/globals.h"
#include "app/host_bridge.h"
#include "engine/platform/application.h"
#include "engine/platform/asset_manifest.h"
#include "engine/platform/audio.h"
#include "engine/platform/desktop_url.h"
#include "engine/platform/files.h"
#include "engine/platform/mixer_audio.h"
#include "engine/platform/random.h"
#include "engine/platform/store.h"
#include "engine/platform/url.h"
#include "engine/render/label.h"
#include "engine/render/renderer.h"
#include "host/autoplay_host.h"
#include "host/desktop_bridge.h"
#include "host/finger_marker.h"
#include "host/sample_scene.h"
#include "host/toast.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"

#ifndef BISCUIT_BUILD_PACK_DIR
#define BISCUIT_BUILD_PACK_DIR ""
#endif
#ifndef BISCUIT_INSTALL_DATADIR
#define BISCUIT_INSTALL_DATADIR "share"
#endif

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

// Game time a headless replay keeps running after its last event, so its effects show.
constexpr double kReplayTail = 3.0;
// What a loader without a thread may spend decoding after each frame.
constexpr double kLoaderSlice = 0.004;
// A replay script is text of a few lines a second; anything bigger is not one.
constexpr size_t kMaxReplayBytes = 256u << 20;

double secondsSince(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Hands addresses to another opener and writes each one to the trace.
class TracingUrlOpener : public eng::UrlOpener {
 public:
  explicit TracingUrlOpener(std::unique_ptr<eng::UrlOpener> inner) : inner_(std::move(inner)) {}
  bool open(const std::string& url) override {
    bool ok = inner_ && inner_->open(url);
    Trace::urlOpened(url, ok);
    return ok;
  }

 private:
  std::unique_ptr<eng::UrlOpener> inner_;
};

bool exists(const std::string& p) { return !p.empty() && eng::Files::exists(p); }

std::string sanitizeName(const std::string& s) {
  std::string out;
  for (char c : s)
    out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  return out.empty() ? "scene" : out;
}

}  // namespace

SDL_Rect letterbox(int outW, int outH, int aspectW, int aspectH) {
  if (outW <= 0 || outH <= 0 || aspectW <= 0 || aspectH <= 0) return {0, 0, outW, outH};
  // Full width if the output is relatively taller, else full height.
  long long wide = (long long)outW * aspectH, tall = (long long)outH * aspectW;
  SDL_Rect r{0, 0, outW, outH};
  if (wide > tall) {
    r.w = int(((long long)outH * aspectW + aspectH / 2) / aspectH);
    r.x = (outW - r.w) / 2;
  } else if (wide < tall) {
    r.h = int(((long long)outW * aspectH + aspectW / 2) / aspectW);
    r.y = (outH - r.h) / 2;
  }
  return r;
}

DesktopHost::DesktopHost(Options options) : opts_(std::move(options)) {
  startW_ = winW_ = opts_.width;
  startH_ = winH_ = opts_.height;
  mapping_ = LayerMapping::forWindow(float(startW_), float(startH_));
}

DesktopHost::~DesktopHost() { shutdown(); }

std::string DesktopHost::assetDir() const {
  if (!opts_.assets.empty()) return opts_.assets;
  if (const char* env = std::getenv("BISCUIT_ASSETS"); env && *env) return env;
  if (char* base = SDL_GetBasePath()) {
    std::string installed = std::string(base) + "../" BISCUIT_INSTALL_DATADIR "/biscuit";
    SDL_free(base);
    if (exists(installed)) return installed;
  }
  return BISCUIT_BUILD_PACK_DIR;
}

bool DesktopHost::init(std::string& error) {
#ifdef __GLIBC__
  // Pictures of a few megabytes come and go with every scene. With a fixed threshold each one
  // gets its own mapping and its memory goes back to the system when it is freed; glibc's
  // default raises the threshold after the first big free and keeps the next ones on the heap,
  // which then never shrinks.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  // Headless runs need no display: pick SDL's dummy video driver unless one was chosen.
  if (opts_.headless && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  // Touch screens deliver fingers themselves; no mouse events made from touches, and no touches
  // made from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    if (!opts_.headless) {
      error = std::string("cannot start SDL video (no display? try --headless): ") + SDL_GetError();
      return false;
    }
    // Headless only needs the event queue; drawing goes to a surface.
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
      error = std::string("cannot start SDL: ") + SDL_GetError();
      return false;
    }
  }
  sdlStarted_ = true;
  IMG_Init(IMG_INIT_PNG);

  if (opts_.headless) {
    renderer_ = eng::Renderer::createHeadless(startW_, startH_);
    if (!renderer_) {
      error = std::string("cannot create the software renderer: ") + SDL_GetError();
      return false;
    }
  } else if (!setupWindow(error)) {
    return false;
  }

  auto& d = eng::Director::get();
  d.setFrameSize({float(startW_), float(startH_)});
  d.files().setAssetRoot(assetDir());
  if (!checkPack(error)) return false;
  useDensePictures();
  if (!opts_.dataDir.empty()) {
    if (!eng::Files::makeDirs(opts_.dataDir)) {
      error = "cannot create the data directory " + opts_.dataDir;
      return false;
    }
    d.files().setWritableDir(opts_.dataDir);
  }
  // The next scene's pictures are decoded off the main thread (in slices between frames in a
  // page); headless --fast runs may decode them as they are asked for.
  const bool decodeAhead =
      opts_.loader.empty() ? !(opts_.headless && opts_.fast) : opts_.loader == "thread";
  if (decodeAhead) {
#ifdef __EMSCRIPTEN__
    d.textures().startLoader(eng::PictureLoader::Mode::Slices);
#else
    d.textures().startLoader(eng::PictureLoader::Mode::Thread);
#endif
  }
  d.store().setPath(d.files().writableDir() + "/prefs.txt");
  d.store().load();
  if (opts_.seed) d.random().seed(*opts_.seed);

  std::unique_ptr<eng::Audio> audio;
  if (!opts_.headless) audio = eng::MixerAudio::open();
  if (!audio) audio = std::make_unique<eng::SilentAudio>();
  // The trace hears every call as it is made; keeping them all would grow for hours.
  if (auto* silent = dynamic_cast<eng::SilentAudio*>(audio.get())) silent->keepEvents = false;
  d.setAudio(std::move(audio));

  std::unique_ptr<eng::UrlOpener> opener;
#ifdef __EMSCRIPTEN__
  // A page has no programs to start: the web host puts in the browser's own opener.
  opener = std::make_unique<eng::RecordingUrlOpener>();
#else
  if (opts_.headless)
    opener = std::make_unique<eng::RecordingUrlOpener>();
  else
    opener = std::make_unique<eng::DesktopUrlOpener>();
#endif
  d.setUrlOpener(std::make_unique<TracingUrlOpener>(std::move(opener)));

  AdCall_Jni::setBridge(std::make_unique<DesktopBridge>(
      opts_.headless ? d.files().writableDir() + "/gallery" : DesktopBridge::defaultGalleryDir()));
  // Like the phone's host, one finger at a time until the game asks for more (the play
  // activity's stickers).
  d.events().setMaxTouches(1);

  if (!opts_.trace.empty()) {
    if (!trace_.open(opts_.trace)) {
      error = "cannot write the trace file " + opts_.trace;
      return false;
    }
    trace_.setLayerMapping(mapping_);
    trace_.attach(opts_.log);
    tracing_ = true;
    trace_.write(JsonLine(d.time(), "start")
                     .str("assets", d.files().assetRoot())
                     .str("data", d.files().writableDir())
                     .integer("width", startW_)
                     .integer("height", startH_)
                     .boolean("headless", opts_.headless)
                     .done());
  } else if (opts_.log) {
    d.logSink = [](const std::string& line) { std::cerr << line << '\n'; };
  }

  if (!opts_.replay.empty() && !loadReplay(error)) {
    initFailureCode_ = 2;  // the script given on the command line cannot be played
    return false;
  }
  if (!opts_.record.empty() && !recorder_.open(opts_.record, startW_, startH_)) {
    error = "cannot write the recording file " + opts_.record;
    return false;
  }
  if (!opts_.shotsDir.empty() && !eng::Files::makeDirs(opts_.shotsDir)) {
    error = "cannot create the pictures directory " + opts_.shotsDir;
    return false;
  }
  // Said once, after the trace is attached so that it has the lines too.
  if (!d.store().problem().empty()) packProblems_.push_back(d.store().problem());
  for (const std::string& problem : packProblems_) {
    d.log(problem);
    if (!opts_.log) std::cerr << "biscuit: " << problem << '\n';
  }
  d.addObserver(this);
  observing_ = true;
  return true;
}

bool DesktopHost::checkPack(std::string& error) {
  auto& d = eng::Director::get();
  const std::string root = d.files().assetRoot();
  struct stat st {};
  if (::stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = "no asset pack in " + root + " (build it with `make`, or pass --assets DIR)";
    return false;
  }
  // Names and sizes only, not contents: a few hundred stat calls.
  std::string text, why;
  eng::AssetManifest manifest;
  if (eng::Files::readRegularFile(root + "/manifest.tsv", 4u << 20, &text, &why) !=
          eng::Files::ReadResult::Read ||
      !manifest.parse(text)) {
    packProblems_.push_back(root + " has no readable manifest.tsv; its files are not checked");
    return true;
  }
  std::unordered_map<std::string, eng::Size> sizes;
  std::vector<std::string> missing;
  for (const auto& e : manifest.entries()) {
    const std::string path = root + "/" + eng::AssetManifest::packPath(e);
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
      missing.push_back(e.file);
    if (const eng::Size* size = manifest.pictureSize(e.file)) sizes.emplace(e.file, *size);
  }
  d.textures().setPlaceholderSizes(std::move(sizes));
  if (!missing.empty()) {
    std::string names;
    for (size_t i = 0; i < missing.size() && i < 5; ++i) names += (i ? ", " : "") + missing[i];
    if (missing.size() > 5) names += ", ...";
    packProblems_.push_back("asset pack " + root + ": " + std::to_string(missing.size()) + " of " +
                            std::to_string(manifest.entries().size()) +
                            " files missing or empty (" + names +
                            "); missing pictures show as placeholders");
  }
  return true;
}

void DesktopHost::useDensePictures() {
  // A window that shows the canvas much bigger than its design size draws its pictures from
  // the pack's 2x pictures and its labels at 2x; every size the game sees stays the same.
  const float scale = std::min(float(renderer_->pixelWidth()) / eng::kDesignWidth,
                               float(renderer_->pixelHeight()) / eng::kDesignHeight);
  if (scale <= kDenseWindowScale) return;
  const std::string root = eng::Director::get().files().assetRoot();
  eng::Director::get().textures().setDensity(2, root + "/images", root + "/images-2x");
}

bool DesktopHost::loadReplay(std::string& error) {
  std::string text, why;
  if (eng::Files::readRegularFile(opts_.replay, kMaxReplayBytes, &text, &why) !=
      eng::Files::ReadResult::Read) {
    error = "cannot read the replay file " + opts_.replay + (why.empty() ? "" : " (" + why + ")");
    return false;
  }
  std::vector<ReplayEvent> events;
  std::vector<ReplayError> errors;
  ReplayWindow recorded;
  if (!parseReplay(text, events, errors, &recorded)) {
    for (const auto& e : errors)
      error += opts_.replay + ":" + std::to_string(e.line) + ": " + e.message + "\n";
    if (!error.empty()) error.pop_back();
    return false;
  }
  // Buttons pinned to the screen edges sit elsewhere in a window of another shape, so a
  // recording plays only in a window of the shape it was made in. Hand-written scripts (no
  // header) play anywhere.
  if (recorded.known) {
    auto a = LayerMapping::forWindow(float(recorded.width), float(recorded.height));
    auto b = LayerMapping::forWindow(float(startW_), float(startH_));
    if (std::abs(a.sx - b.sx) > 1e-6f || std::abs(a.sy - b.sy) > 1e-6f) {
      error = opts_.replay + " was recorded in a " + std::to_string(recorded.width) + "x" +
              std::to_string(recorded.height) + " window; play it with --window " +
              std::to_string(recorded.width) + "x" + std::to_string(recorded.height) +
              " (or another window of that shape)";
      return false;
    }
  }
  // Headless, a replay without --seconds ends a little after its last event.
  if (opts_.headless && !opts_.seconds)
    opts_.seconds = (events.empty() ? 0.0 : events.back().time) + kReplayTail;
  replay_ = std::make_unique<ReplayPlayer>(std::move(events));
  return true;
}

bool DesktopHost::setupWindow(std::string& error) {
  window_ = SDL_CreateWindow("Biscuit", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, startW_,
                             startH_, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 160, 90);
  renderer_ = eng::Renderer::createForWindow(window_);
  if (!renderer_) {
    error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
    return false;
  }
  SDL_GetWindowSize(window_, &winW_, &winH_);
  return true;
}

bool DesktopHost::launch(std::unique_ptr<eng::Application> app, std::string& error) {
  auto& d = eng::Director::get();
  if (opts_.sample || !app) {
    d.files().addSearchPath("fonts");
    d.files().addSearchPath("images");
    d.runWithScene(createSampleScene());
    return true;
  }
  app_ = std::move(app);
  if (!app_->applicationDidFinishLaunching()) {
    error = "the game did not start";
    return false;
  }
  if (!opts_.scene.empty()) enterStartScene();
  return true;
}

void DesktopHost::enterStartScene() {
  // Still at game time 0, before the first frame: the splash has been put on and its music
  // started; the chosen scene takes over at the first step, as in the monkey's per-scene runs.
  auto& d = eng::Director::get();
  if (opts_.scene == "MainScreen") {
    d.replaceScene(MainScreen::createScene());
  } else if (opts_.scene == "LevelScreen") {
    d.replaceScene(LevelScreen::createScene());
  } else if (int level = sceneLevel(opts_.scene); level >= 0) {
    // As level select opens a level: the level music, then the level's own entry.
    whichLevel = level;
    LevelScreen::ReplaceView();
  }
}

// --- Input -----------------------------------------------------------------------------------

eng::Vec2 DesktopHost::windowToCanvas(float x, float y) const {
  SDL_Rect box = letterbox(winW_, winH_, startW_, startH_);
  // Into the start-size frame the director knows, then its pixel-to-canvas mapping.
  float fx = (x - float(box.x)) * float(startW_) / float(std::max(1, box.w));
  float fy = (y - float(box.y)) * float(startH_) / float(std::max(1, box.h));
  return eng::Director::get().pixelToCanvas({fx, fy});
}

void DesktopHost::deliver(Phase phase, int finger, eng::Vec2 p) {
  auto& ev = eng::Director::get().events();
  ReplayEvent r;
  r.time = eng::Director::get().time();
  r.finger = finger;
  r.pos = mapping_.canvasToLayer(p);
  switch (phase) {
    case Phase::Down:
      ev.touchDown(finger, p);
      r.kind = ReplayEvent::Down;
      break;
    case Phase::Move:
      ev.touchMove(finger, p);
      r.kind = ReplayEvent::Move;
      break;
    case Phase::Up:
      ev.touchUp(finger, p);
      r.kind = ReplayEvent::Up;
      break;
    case Phase::Cancel:
      ev.touchCancel(finger, p);
      r.kind = ReplayEvent::Cancel;
      break;
  }
  recorder_.write(r);
}

size_t DesktopHost::liveFingers() const {
  return fingers_.size() + (mouseDown_ ? 1 : 0) + (mirrorDown_ ? 1 : 0);
}

int DesktopHost::freeFingerId() const {
  for (int id = 0;; ++id) {
    bool used = (mouseDown_ && id == 0) || (mirrorDown_ && id == 1);
    for (const auto& [sdlId, f] : fingers_) used = used || f.id == id;
    if (!used) return id;
  }
}

void DesktopHost::mouseDown(float x, float y) {
  if (mouseDown_) return;
  int limit = eng::Director::get().events().maxTouches();
  // Finger 0 belongs to the mouse; a touch screen may already hold it.
  if (int(liveFingers()) >= limit || freeFingerId() != 0) return;
  mouseDown_ = true;
  mousePos_ = pressPoint_ = windowToCanvas(x, y);
  gesture_ = (SDL_GetModState() & KMOD_CTRL) != 0;
  mirrorDown_ = false;
  deliver(Phase::Down, 0, mousePos_);
}

void DesktopHost::mouseMove(float x, float y) {
  if (!mouseDown_) return;
  mousePos_ = windowToCanvas(x, y);
  deliver(Phase::Move, 0, mousePos_);
  if (!gesture_) return;
  // The second finger mirrors the first around the press point: pinch and turn.
  mirrorPos_ = pressPoint_ * 2.0f - mousePos_;
  if (mirrorDown_) {
    deliver(Phase::Move, 1, mirrorPos_);
  } else if (mousePos_.distance(pressPoint_) >= 2.0f) {
    // Only once the fingers are apart, so a pinch never starts at zero distance.
    bool room = int(liveFingers()) < eng::Director::get().events().maxTouches();
    bool idFree = true;
    for (const auto& [sdlId, f] : fingers_) idFree = idFree && f.id != 1;
    if (room && idFree) {
      mirrorDown_ = true;
      deliver(Phase::Down, 1, mirrorPos_);
    }
  }
}

void DesktopHost::mouseUp(float x, float y) {
  if (!mouseDown_) return;
  mousePos_ = windowToCanvas(x, y);
  deliver(Phase::Up, 0, mousePos_);
  if (mirrorDown_) deliver(Phase::Up, 1, pressPoint_ * 2.0f - mousePos_);
  mouseDown_ = mirrorDown_ = gesture_ = false;
}

void DesktopHost::enterBackground() {
  if (background_) return;
  background_ = true;
  // Fingers on the screen are lost with the focus.
  if (mouseDown_) deliver(Phase::Cancel, 0, mousePos_);
  if (mirrorDown_) deliver(Phase::Cancel, 1, mirrorPos_);
  for (const auto& [sdlId, f] : fingers_) deliver(Phase::Cancel, f.id, f.pos);
  mouseDown_ = mirrorDown_ = gesture_ = false;
  fingers_.clear();
  eng::Director::get().events().cancelAll();
  if (app_)
    app_->applicationDidEnterBackground();
  else
    eng::Director::get().pause();
}

void DesktopHost::enterForeground() {
  if (!background_) return;
  background_ = false;
  if (app_)
    app_->applicationWillEnterForeground();
  else
    eng::Director::get().resume();
}

void DesktopHost::toggleFullscreen() {
  if (!window_) return;
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_GetWindowSize(window_, &winW_, &winH_);
}

void DesktopHost::handleEvent(const SDL_Event& e) {
  auto& ev = eng::Director::get().events();
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          winW_ = std::max(1, e.window.data1);
          winH_ = std::max(1, e.window.data2);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:  // a browser tab that is hidden
          enterBackground();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          enterForeground();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          quit_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
          e.key.keysym.sym == SDLK_AC_BACK)
        ev.keyPressed(eng::Key::Back);
      else if (e.key.keysym.sym == SDLK_F11)
        toggleFullscreen();
      break;
    case SDL_KEYUP:
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
          e.key.keysym.sym == SDLK_AC_BACK) {
        ev.keyReleased(eng::Key::Back);
        ReplayEvent r;
        r.time = eng::Director::get().time();
        r.kind = ReplayEvent::Back;
        recorder_.write(r);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown(float(e.button.x), float(e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      mouseMove(float(e.motion.x), float(e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseUp(float(e.button.x), float(e.button.y));
      break;
    case SDL_FINGERDOWN: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      if (fingers_.count(e.tfinger.fingerId)) break;
      if (int(liveFingers()) >= ev.maxTouches()) break;  // past the limit: ignored for its life
      Finger f{freeFingerId(),
               windowToCanvas(e.tfinger.x * float(winW_), e.tfinger.y * float(winH_))};
      fingers_[e.tfinger.fingerId] = f;
      deliver(Phase::Down, f.id, f.pos);
      break;
    }
    case SDL_FINGERMOTION: {
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || it == fingers_.end()) break;
      it->second.pos = windowToCanvas(e.tfinger.x * float(winW_), e.tfinger.y * float(winH_));
      deliver(Phase::Move, it->second.id, it->second.pos);
      break;
    }
    case SDL_FINGERUP: {
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || it == fingers_.end()) break;
      Finger f = it->second;
      fingers_.erase(it);
      f.pos = windowToCanvas(e.tfinger.x * float(winW_), e.tfinger.y * float(winH_));
      deliver(Phase::Up, f.id, f.pos);
      break;
    }
    default:
      break;
  }
}

void DesktopHost::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(e);
}

void DesktopHost::applyReplay(double now) {
  if (!replay_) return;
  auto& ev = eng::Director::get().events();
  for (const ReplayEvent& r : replay_->due(now)) {
    eng::Vec2 p = mapping_.layerToCanvas(r.pos);
    switch (r.kind) {
      case ReplayEvent::Down:
        ev.touchDown(r.finger, p);
        break;
      case ReplayEvent::Move:
        ev.touchMove(r.finger, p);
        break;
      case ReplayEvent::Up:
        ev.touchUp(r.finger, p);
        break;
      case ReplayEvent::Cancel:
        ev.touchCancel(r.finger, p);
        break;
      case ReplayEvent::Back:
        ev.keyPressed(eng::Key::Back);
        ev.keyReleased(eng::Key::Back);
        break;
    }
    ReplayEvent copy = r;
    copy.time = now;
    recorder_.write(copy);
  }
}

// --- Pictures --------------------------------------------------------------------------------

bool DesktopHost::captureWindow(const SDL_Rect& area, const std::string& file) {
  SDL_Renderer* r = renderer_->sdl();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  SDL_RenderSetScale(r, 1, 1);
  SDL_RenderSetViewport(r, nullptr);
  bool ok = SDL_RenderReadPixels(r, &area, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
  if (ok) {
    ok = eng::savePngAtomic(s, file);
  }
  SDL_FreeSurface(s);
  return ok;
}

bool DesktopHost::drawFrame(const std::string& captureFile) {
  if (!renderer_) return false;
  SDL_Renderer* r = renderer_->sdl();
  auto drawStart = Clock::now();
  double now = eng::Director::get().time();
  SDL_Rect box{0, 0, 0, 0};
  if (window_) {
    // Letterbox: the renderer stretches the canvas over the whole output; a viewport on the
    // box and a scale squeeze that into the box keeping the start aspect ratio. The viewport
    // is set at scale 1 so it lands on whole pixels (SDL keeps it in pixels when the scale
    // changes afterwards). SDL_RenderClear still clears the whole window: the bars are black.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    box = letterbox(ow, oh, startW_, startH_);
    SDL_RenderSetScale(r, 1, 1);
    SDL_RenderSetViewport(r, &box);
    SDL_RenderSetScale(r, float(box.w) / float(std::max(1, ow)),
                       float(box.h) / float(std::max(1, oh)));
  }
  renderer_->beginFrame(true, {0, 0, 0, 255});
  if (eng::Scene* s = eng::Director::get().runningScene())
    s->visit(*renderer_, eng::Affine::identity());
  renderer_->endFrame(false);

  // The toast goes over the game's picture, in plain pixels of the picture's box.
  Toast& toast = Toast::shared();
  // Drawn over the picture outside the renderer: the next frame draws that part again (all of
  // it under a toast).
  if (toast.isVisible(now)) renderer_->outputDrawnOver();
  if (window_) {
    SDL_RenderSetScale(r, 1, 1);
    SDL_RenderSetViewport(r, &box);
    toast.draw(r, box.w, box.h, now);
  } else {
    toast.draw(r, renderer_->pixelWidth(), renderer_->pixelHeight(), now);
  }
  // Self-play's fingers, over everything. Canvas points (y up) to the picture's pixels.
  if (!markers_.empty()) {
    float w = window_ ? float(box.w) : float(renderer_->pixelWidth());
    float h = window_ ? float(box.h) : float(renderer_->pixelHeight());
    for (eng::Vec2 p : markers_) {
      const float x = p.x * w / 1136.0f, y = h - p.y * h / 640.0f, radius = h * 0.04f;
      drawFingerMarker(r, x, y, radius);
      renderer_->outputDrawnOver(int(x - radius) - 2, int(y - radius) - 2, int(x + radius) + 2,
                                 int(y + radius) + 2);
    }
  }
  SDL_RenderFlush(r);
  lastDrawSeconds_ = secondsSince(drawStart);

  bool ok = true;
  if (!captureFile.empty())
    ok = window_ ? captureWindow(box, captureFile) : renderer_->savePng(captureFile);
  if (window_) SDL_RenderPresent(r);
  return ok;
}

void DesktopHost::sceneLeft(eng::Scene*) { trimDue_ = true; }

void DesktopHost::sceneEntered(eng::Scene* s) {
  sceneEnteredInStep_ = true;
  if (opts_.shotsDir.empty() || !s) return;
  char num[16];
  std::snprintf(num, sizeof num, "%03d-", ++shotCounter_);
  shots_.push_back({eng::Director::get().time() + 1.0,
                    opts_.shotsDir + "/" + num + sanitizeName(s->className()) + ".png"});
}

void DesktopHost::takeDueShots(bool atExit) {
  double now = eng::Director::get().time();
  std::vector<Shot> due;
  for (auto it = shots_.begin(); it != shots_.end();) {
    if (atExit || it->due <= now + 1e-7) {
      due.push_back(*it);
      it = shots_.erase(it);
    } else {
      ++it;
    }
  }
  for (const Shot& s : due) {
    bool ok = drawFrame(s.file);
    Trace::note(JsonLine(now, "shot").str("file", s.file).boolean("ok", ok));
    if (!ok) {
      std::cerr << "biscuit: could not write " << s.file << '\n';
      outputFailed_ = true;
    }
  }
}

// --- Main loop -------------------------------------------------------------------------------

void DesktopHost::frame() {
  auto& d = eng::Director::get();
  // Input made between frames (self-play's touches) counts as part of this frame's work.
  auto t0 = inputSince_ ? *inputSince_ : Clock::now();
  inputSince_.reset();
  // While the game holds for a scene's pictures no game time passes: input waits in the
  // queue, as it would behind a long frame.
  if (!d.isHolding()) {
    pumpEvents();
    applyReplay(d.time());
  }
  // The scene may be gone after the step: keep its name.
  std::string scene;
  if (opts_.stats) scene = d.activeScene() ? d.activeScene()->className() : std::string("(none)");
  sceneEnteredInStep_ = false;

  trimDue_ = false;
  d.step(d.frameInterval());
#ifdef __GLIBC__
  // The pictures of a scene that went were freed in this step: give the free pages of every
  // heap back to the system, the loader thread's included (the small pictures it decodes and
  // what it finds of them are allocated there and freed here, leaving holes that would
  // otherwise stay resident). Part of the frame's cost.
  if (trimDue_) malloc_trim(0);
#endif
  double update = secondsSince(t0);

  double render = -1;
  bool shotDue = false;
  for (const Shot& s : shots_) shotDue = shotDue || s.due <= d.time() + 1e-7;
  // Render cost leaves out the PNG encoding of pictures taken. Headless frames are drawn only
  // when a picture is due, unless --stats asks for the real cost of every frame.
  if (shotDue) {
    takeDueShots(false);
    render = lastDrawSeconds_;
  } else if ((window_ && !betweenTurns()) || opts_.stats) {
    drawFrame();
    render = lastDrawSeconds_;
  }
  if (opts_.stats) {
    stats_.add(scene, update, render, sceneEnteredInStep_, d.inTransition());
    if (render >= 0 && renderer_ && renderer_->usesOwnRasterizer() &&
        renderer_->redrawsChangesOnly())
      stats_.addDrawnShare(renderer_->redrawnShareLastFrame());
  }
  // A loader without a thread decodes between frames, a few milliseconds at a time.
  d.textures().pumpLoader(kLoaderSlice);
  ++frames_;
}

void DesktopHost::pace() {
  if (opts_.headless && opts_.fast) {
    // Holding for a scene's pictures, a frame has nothing new to show: the loader thread gets
    // the core for up to a frame's time instead of racing it with frames drawn for nothing.
    if (eng::Director::get().isHolding()) eng::Director::get().textures().waitForLoader(1.0 / 60);
    return;
  }
#ifdef __EMSCRIPTEN__
  if (opts_.fast) {  // a page playing itself as fast as it can still gives the browser its turn
    if (!betweenTurns()) {
      waitFor({});
      lastTurn_ = Clock::now();
    }
    return;
  }
#endif
  auto& d = eng::Director::get();
  const double interval = d.frameInterval() > 0 ? d.frameInterval() : 1.0 / 60.0;
  auto due = [](double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
  };
  auto nowT = Clock::now();
  if (!pacing_) {
    pacing_ = true;
    deadline_ = nowT;
  }
  // Real time: one frame every 1/60 s (a window's vsync usually does the waiting already).
  deadline_ += due(interval);
  if (deadline_ > nowT)
    waitFor(deadline_ - nowT);
  else if (nowT - deadline_ > due(0.25))
    deadline_ = nowT;  // far behind (a stall): start counting again instead of racing
#ifdef __EMSCRIPTEN__
  else
    waitFor({});  // the browser gets its turn every frame, late or not
#endif
}

bool DesktopHost::betweenTurns() const {
#ifdef __EMSCRIPTEN__
  // Fast self-play in a page steps many frames per turn of the browser; only the frame before
  // each turn is drawn (the browser shows nothing else).
  return opts_.fast && Clock::now() - lastTurn_ < std::chrono::milliseconds(15);
#else
  return false;
#endif
}

void DesktopHost::waitFor(Clock::duration d) {
#ifdef __EMSCRIPTEN__
  // A browser page has no threads to block: the wait returns to the browser's event loop
  // (input, drawing, sound) and comes back here when it is over.
  emscripten_sleep(unsigned(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()));
#else
  std::this_thread::sleep_for(d);
#endif
}

int DesktopHost::run() {
  auto& d = eng::Director::get();
  int code = 0;
  if (opts_.autoplay) {
    // The game plays itself; the script runs the frames (and keeps to --seconds).
    code = runAutoplay(*this, std::cout);
  } else {
    while (!quit_ && !d.hasEnded()) {
      if (opts_.seconds && d.time() >= *opts_.seconds - 1e-7) break;
      frame();
      pace();
    }
  }

  // The last frame: the exit picture of --shots and the --screenshot.
  if (!opts_.shotsDir.empty()) {
    char num[16];
    std::snprintf(num, sizeof num, "%03d-", ++shotCounter_);
    shots_.push_back({d.time(), opts_.shotsDir + "/" + num + "exit.png"});
  }
  takeDueShots(true);
  if (!opts_.screenshot.empty()) {
    bool ok = drawFrame(opts_.screenshot);
    Trace::note(JsonLine(d.time(), "shot").str("file", opts_.screenshot).boolean("ok", ok));
    if (!ok) {
      std::cerr << "biscuit: could not write " << opts_.screenshot << '\n';
      outputFailed_ = true;
    }
  }
  if (opts_.stats) stats_.report(std::cout);
  // Outputs asked for on the command line that did not arrive whole make the run a failure.
  if (tracing_ && !trace_.close()) {
    std::cerr << "biscuit: could not write the trace " << opts_.trace << '\n';
    outputFailed_ = true;
  }
  if (!opts_.record.empty() && !recorder_.close()) {
    std::cerr << "biscuit: could not write the recording " << opts_.record << '\n';
    outputFailed_ = true;
  }
  if (outputFailed_ && code == 0) code = 1;
  return code;
}

void DesktopHost::shutdown() {
  if (tracing_) trace_.detach();
  tracing_ = false;
  recorder_.close();
  if (observing_) eng::Director::get().removeObserver(this);
  observing_ = false;
  if (!sdlStarted_) return;
  eng::Director::get().logSink = nullptr;
  AdCall_Jni::setBridge(nullptr);
  // The game object goes first, so it can silence its sound; then the scenes and their
  // pictures, while the renderer can still free its copies; then fonts, the renderer and SDL.
  app_.reset();
  eng::Director::reset();
  Toast::shared().hide();
  Toast::shared().release();
  eng::Label::closeFonts();
  renderer_.reset();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  IMG_Quit();
  SDL_Quit();
  sdlStarted_ = false;
}

}  // namespace host

/*
 * Runs the self-play script on a desktop host and reports how it ended. runAutoplay hands a
 * HostPlayContext to autoplayWholeGame while a RunWatch, registered with the director, collects
 * scenes and completed levels. The script's input goes to the recorder and the finger markers, and
 * its request for a frame becomes one or more host frames. An AutoplayStop thrown by frame()
 * unwinds the script, and runAutoplay turns its reason into the result. Summary, trace line and
 * exit code are all derived from the one AutoplayRun.
 */
#include "host/autoplay_host.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "engine/core/director.h"
#include "game/levels.h"
#include "host/desktop_host.h"
#include "host/trace.h"

namespace host {

namespace {

// Distinct from the 1 that DesktopHost::run gives for a failed output; run() replaces only a zero
// code, so this one survives.
constexpr int kExitStuck = 3;

// Notes every scene entered and every level completed, with the game time.
struct RunWatch : eng::DirectorObserver {
  explicit RunWatch(AutoplayRun& r) : run(r) { eng::Director::get().addObserver(this); }
  ~RunWatch() override { eng::Director::get().removeObserver(this); }
  // The director holds this object's address, and a copy's destructor would remove an observer
  // that was never added.
  RunWatch(const RunWatch&) = delete;
  RunWatch& operator=(const RunWatch&) = delete;
  void sceneEntered(eng::Scene* s) override {
    run.scenes.push_back({eng::Director::get().time(), s->className(), {}});
  }
  void gameEvent(const std::string& name, const std::string& detail) override {
    if (name != "complete") return;
    // The detail is the level index; a placeholder completes as it is built, before its scene
    // is the active one, so the level order names the scene.
    std::string scene;
    char* end = nullptr;
    // "3" gives level 3, while "3x" leaves end on the x and falls back to the active scene. The
    // empty string parses as 0 with *end at zero, hence the separate test for it.
    long level = std::strtol(detail.c_str(), &end, 10);
    if (!detail.empty() && *end == 0 && level >= 0 && level < kLevelCount)
      scene = game::levels()[size_t(level)].sceneName;
    else if (eng::Scene* s = eng::Director::get().activeScene())
      scene = s->className();
    run.completes.push_back({eng::Director::get().time(), detail, scene});
  }
  AutoplayRun& run;
};

// Matches the exact lower-case name; on false, kind is left as it was.
bool kindFromName(const std::string& name, ReplayEvent::Kind& kind) {
  static const std::pair<const char*, ReplayEvent::Kind> kinds[] = {{"down", ReplayEvent::Down},
                                                                    {"move", ReplayEvent::Move},
                                                                    {"up", ReplayEvent::Up},
                                                                    {"cancel", ReplayEvent::Cancel},
                                                                    {"back", ReplayEvent::Back}};
  for (const auto& [n, k] : kinds)
    if (name == n) {
      kind = k;
      return true;
    }
  return false;
}

std::string seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", s);
  return buf;
}

}  // namespace

// The closed window is tested first because runAutoplay clears report.ok for every stop. The text
// must stay equal to the reason thrown in HostPlayContext::frame.
int AutoplayRun::exitCode() const {
  if (stopped == "the window was closed") return 0;
  return report.ok && stopped.empty() ? 0 : kExitStuck;
}

std::string formatAutoplaySummary(const AutoplayRun& run) {
  std::ostringstream out;
  out << "Self-play: ";
  if (run.report.ok && run.stopped.empty())
    out << "ok, through every level and back to level select\n";
  else if (!run.stopped.empty())
    out << "stopped by " << run.stopped << " in " << run.report.stuckScene << ", at step \""
        << run.report.lastStep << "\"\n";
  else
    out << "STUCK in " << run.report.stuckScene << ", at step \"" << run.report.lastStep << "\"\n";
  out << "Scenes reached (" << run.scenes.size() << "):\n";
  for (const auto& m : run.scenes) out << "  " << seconds(m.t) << "  " << m.name << '\n';
  out << "Complete events (" << run.completes.size() << "):\n";
  for (const auto& m : run.completes)
    out << "  " << seconds(m.t) << "  level " << m.name << " (" << m.scene << ")\n";
  out << "Game time " << seconds(run.gameSeconds) << ", wall time " << seconds(run.wallSeconds)
      << '\n';
  if (!run.recordFile.empty()) {
    // A little past the end, so the replay sees the last frame too.
    char end[32];
    // Rounds up to a hundredth before adding the margin: 12.341 s becomes 12.35, then 12.40. Plain
    // rounding could give 12.34, before the end.
    std::snprintf(end, sizeof end, "%.2f", std::ceil(run.gameSeconds * 100) / 100 + 0.05);
    out << "Input recorded in " << run.recordFile << "; replay it with: biscuit --replay "
        << run.recordFile << " --seconds " << end << '\n';
  }
  return out.str();
}

HostPlayContext::HostPlayContext(DesktopHost& host) : host_(host) {
  // The callback captures this, so the context has to stay at one address; its copy operations are
  // deleted.
  onInput = [this](double t, const std::string& kind, eng::Vec2 p, int finger) {
    input(t, kind, p, finger);
  };
}

void HostPlayContext::input(double t, const std::string& kind, eng::Vec2 layer, int finger) {
  ReplayEvent e;
  if (!kindFromName(kind, e.kind)) return;
  e.time = t;
  // Back has no position or finger to mark: it is recorded at the origin and leaves fingers_
  // alone.
  e.pos = e.kind == ReplayEvent::Back ? eng::Vec2{} : layer;
  e.finger = finger;
  host_.recordInput(e);
  host_.inputComing();
  // The recording keeps layer points, as DesktopHost::deliver does, while markers are drawn from
  // canvas points.
  eng::Vec2 canvas = host_.layerMapping().layerToCanvas(layer);
  if (e.kind == ReplayEvent::Down || e.kind == ReplayEvent::Move)
    fingers_[finger] = canvas;
  else if (e.kind == ReplayEvent::Up || e.kind == ReplayEvent::Cancel)
    fingers_.erase(finger);
  std::vector<eng::Vec2> markers;
  for (const auto& [id, p] : fingers_) markers.push_back(p);
  host_.setFingerMarkers(std::move(markers));
}

void HostPlayContext::frame() {
  auto& d = eng::Director::get();
  const auto& limit = host_.options().seconds;
  // The slack absorbs rounding in summed frame times: with a limit of 10, a time of 9.99999995
  // already counts as reached. DesktopHost::run uses the same margin.
  if (limit && d.time() >= *limit - 1e-7) throw AutoplayStop{"the --seconds limit"};
  if (host_.quitRequested()) throw AutoplayStop{"the window was closed"};
  if (d.hasEnded()) throw AutoplayStop{"the game ending itself"};
  // Comes after the stop checks, so a step that never gets a frame is missing from the trace
  // though lastStep still names it. Consecutive equal notes give one line.
  if (lastNote() != announced_) {
    announced_ = lastNote();
    Trace::note(JsonLine(d.time(), "step").str("name", announced_));
  }
  // Frames in which the game holds for a scene's pictures pass no game time: the script does
  // not see them.
  do {
    host_.frame();
    host_.pace();
  } while (d.isHolding() && !host_.quitRequested());
  // In the background (the window lost focus) the game stands still: keep the window alive
  // without letting the script see those frames, then the one frame of zero time after it.
  if (host_.inBackground()) {
    // Each wait also ends on a quit request, since a closed window may never regain focus. The
    // next call of frame() then throws.
    while (host_.inBackground() && !host_.quitRequested()) {
      host_.frame();
      host_.pace();
    }
    if (!host_.quitRequested()) {
      host_.frame();
      host_.pace();
    }
  }
}

int runAutoplay(DesktopHost& host, std::ostream& out, AutoplayRun* result) {
  AutoplayRun run;
  run.recordFile = host.options().record;
  auto wall0 = std::chrono::steady_clock::now();
  auto& d = eng::Director::get();
  // The splash was entered during start-up, before self-play began to watch.
  if (eng::Scene* s = d.activeScene()) run.scenes.push_back({d.time(), s->className(), {}});
  {
    // This scope ends the watching before the results are reported.
    RunWatch watch(run);
    // Declared outside the try so that the handler can still ask it for the scene and step.
    HostPlayContext ctx(host);
    try {
      autoplayWholeGame(ctx, run.report);
    } catch (const AutoplayStop& stop) {
      run.stopped = stop.reason;
      // Overwrites whatever the script had put in the report before it was unwound.
      run.report.ok = false;
      run.report.stuckScene = ctx.sceneName();
      run.report.lastStep = ctx.lastNote();
    }
  }
  run.gameSeconds = d.time();
  run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  out << formatAutoplaySummary(run) << std::flush;
  // A closed window exits with 0, so it shows in the summary but prints no error.
  if (run.exitCode() != 0)
    std::cerr << "biscuit: self-play " << (run.stopped.empty() ? "got stuck" : "was stopped")
              << " in " << run.report.stuckScene << " at step \"" << run.report.lastStep << "\"\n";
  // Here ok also needs report.ok: after a closed window the trace says false although the exit
  // code is 0.
  Trace::note(JsonLine(d.time(), "autoplay")
                  .boolean("ok", run.exitCode() == 0 && run.report.ok)
                  .integer("scenes", (long long)run.scenes.size())
                  .integer("completes", (long long)run.completes.size())
                  .num("wall", run.wallSeconds)
                  .str("stuckScene", run.report.stuckScene)
                  .str("lastStep", run.report.lastStep)
                  .str("stopped", run.stopped));
  // Taken before the move below, which leaves run's strings unspecified.
  int code = run.exitCode();
  if (result) *result = std::move(run);
  return code;
}

}  // namespace host

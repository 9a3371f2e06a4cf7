/*
 * Takes picture files from wanted to decoded: want() records an entry and queues its name,
 * nextQueued() marks it as Decoding, decode() runs with the mutex released, and finish() stores
 * the result. Those last three steps run in work() on the worker thread or in pump() on the
 * caller's. The entry decides whether a file is still wanted, while the queue only gives the
 * order. take() ends an entry's life by handing its surface over.
 */
#include "engine/core/picture_loader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <unordered_set>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace eng {

using Lock = std::unique_lock<std::mutex>;

PictureLoader::PictureLoader(Mode mode) : mode_(mode) {
#ifdef __EMSCRIPTEN__
  mode_ = Mode::Slices;  // a page without threads
#else
  if (mode_ == Mode::Thread) worker_ = std::thread([this] { work(); });
#endif
}

PictureLoader::~PictureLoader() {
  {
    // Setting the flag under the mutex keeps it from slipping in between the worker's test and its
    // sleep, which would lose the wake-up and hang the join.
    Lock lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
#ifndef __EMSCRIPTEN__
  // Joining comes before the entries are freed because the worker may still be storing a surface;
  // a decode under way is finished first.
  if (worker_.joinable()) worker_.join();
#endif
  for (auto& [name, e] : entries_)
    if (e.surface) SDL_FreeSurface(e.surface);
}

SDL_Surface* PictureLoader::decode(const std::string& path,
                                   std::shared_ptr<const PictureFacts>* facts) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (s && s->format->format != SDL_PIXELFORMAT_RGBA32) {
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    // A failed conversion leaves null here, so callers see it just like a failed load.
    s = conv;
  }
  if (facts) *facts = s ? std::make_shared<const PictureFacts>(PictureFacts::of(s)) : nullptr;
  return s;
}

void PictureLoader::want(const std::vector<std::pair<std::string, std::string>>& files) {
  std::unordered_set<std::string> names;
  for (const auto& f : files) names.insert(f.first);
  std::vector<SDL_Surface*> unwanted;
  bool queued = false;
  {
    Lock lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (names.count(it->first)) {
        ++it;
        continue;
      }
      // A file being decoded is freed by the worker when it finds its entry gone.
      if (it->second.surface) unwanted.push_back(it->second.surface);
      it = entries_.erase(it);
    }
    // Names still held keep their old place: with A, B queued, wanting B, C, A leaves the queue as
    // A, B, C.
    std::erase_if(queue_, [&](const std::string& n) { return !entries_.count(n); });
    for (const auto& [name, path] : files) {
      // Also skips a name listed twice, so its first path wins.
      if (entries_.count(name)) continue;
      entries_.emplace(name, Entry{path, State::Queued, nullptr, nullptr});
      queue_.push_back(name);
      queued = true;
    }
  }
  for (SDL_Surface* s : unwanted) SDL_FreeSurface(s);
  if (queued) wake_.notify_one();
}

void PictureLoader::clear() { want({}); }

bool PictureLoader::holds(const std::string& name) const {
  Lock lock(mutex_);
  return entries_.count(name) != 0;
}

SDL_Surface* PictureLoader::take(const std::string& name, bool* held,
                                 std::shared_ptr<const PictureFacts>* facts) {
  Lock lock(mutex_);
  auto it = entries_.find(name);
  if (held) *held = it != entries_.end();
  if (facts) *facts = nullptr;
  if (it == entries_.end()) return nullptr;
  // Only this thread removes entries, so the one found stays while the worker finishes it.
  done_.wait(lock, [&] { return it->second.state != State::Decoding; });
  SDL_Surface* s = it->second.surface;
  if (facts) *facts = std::move(it->second.facts);
  std::string path = std::move(it->second.path);
  // Read before the erase, which destroys the entry.
  const bool queued = it->second.state == State::Queued;
  entries_.erase(it);
  if (!queued) return s;
  std::erase(queue_, name);
  // Decoding without the lock lets the worker go on with other files meanwhile.
  lock.unlock();
  return decode(path, facts);
}

bool PictureLoader::idle() const {
  Lock lock(mutex_);
  return allDecoded();
}

// A file that failed to decode counts as done, and so does an empty map.
bool PictureLoader::allDecoded() const {
  for (const auto& [name, e] : entries_)
    if (e.state != State::Decoded) return false;
  return true;
}

bool PictureLoader::waitIdle(double seconds) {
  Lock lock(mutex_);
  if (mode_ != Mode::Thread) return allDecoded();
  return done_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, seconds)),
                        [this] { return allDecoded(); });
}

// The caller must hold mutex_. The path is copied out because want() may drop the entry during the
// decode.
bool PictureLoader::nextQueued(std::string& name, std::string& path) {
  while (!queue_.empty()) {
    name = std::move(queue_.front());
    queue_.pop_front();
    auto it = entries_.find(name);
    if (it == entries_.end() || it->second.state != State::Queued) continue;
    it->second.state = State::Decoding;
    path = it->second.path;
    return true;
  }
  return false;
}

// A null surface still marks the entry Decoded, so take() returns null with held true instead of
// waiting forever.
void PictureLoader::finish(const std::string& name, SDL_Surface* surface,
                           std::shared_ptr<const PictureFacts> facts) {
  {
    Lock lock(mutex_);
    auto it = entries_.find(name);
    if (it != entries_.end() && it->second.state == State::Decoding) {
      it->second.state = State::Decoded;
      it->second.surface = surface;
      it->second.facts = std::move(facts);
      // Null now means the entry owns the surface, so the free below is skipped.
      surface = nullptr;
    }
  }
  done_.notify_all();
  // No longer wanted (or wanted again and queued anew) while it was being decoded.
  if (surface) SDL_FreeSurface(surface);
}

void PictureLoader::work() {
#ifdef __linux__
  // Frames come first: on a single busy core the decoding takes the time the frames leave (the
  // priority a phone gives background work), not half of every frame while it runs.
  setpriority(PRIO_PROCESS, id_t(gettid()), kWorkerNice);
#endif
  std::string name, path;
  for (;;) {
    {
      Lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
      // Tested before the queue, so files still queued at shutdown are not decoded.
      if (stop_) return;
      if (!nextQueued(name, path)) continue;
    }
    std::shared_ptr<const PictureFacts> facts;
    SDL_Surface* s = decode(path, &facts);
    finish(name, s, std::move(facts));
  }
}

// The budget is checked only between files: with 4 ms and files of 3 ms each, the second starts at
// 3 ms and pump() returns at about 6.
void PictureLoader::pump(double budget) {
  if (mode_ != Mode::Slices) return;
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration<double>(budget);
  std::string name, path;
  do {
    {
      Lock lock(mutex_);
      if (!nextQueued(name, path)) return;
    }
    std::shared_ptr<const PictureFacts> facts;
    SDL_Surface* s = decode(path, &facts);
    finish(name, s, std::move(facts));
  } while (Clock::now() < end);
}

size_t PictureLoader::decodedCount() const {
  Lock lock(mutex_);
  size_t n = 0;
  // Failed files have no surface and are not counted.
  for (const auto& [name, e] : entries_) n += e.surface != nullptr;
  return n;
}

size_t PictureLoader::decodedBytes() const {
  Lock lock(mutex_);
  size_t n = 0;
  for (const auto& [name, e] : entries_)
    if (e.surface) n += size_t(e.surface->pitch) * size_t(e.surface->h);
  return n;
}

}  // namespace eng

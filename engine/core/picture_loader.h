// Decodes picture files into surfaces before they are needed: on one worker thread, or in time
// slices between frames where there are no threads (a browser page).
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <condition_variable>
#include <mutex>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "engine/core/picture_facts.h"

struct SDL_Surface;

namespace eng {

// A queue of picture files to decode, and the decoded surfaces (RGBA32) until someone takes
// them. The worker only decodes files and makes surfaces; textures are made by whoever takes a
// surface, on the main thread.
class PictureLoader {
 public:
  enum class Mode {
    Thread,  // a worker thread decodes the queue
    Slices,  // pump() decodes the queue a few milliseconds at a time
  };
  explicit PictureLoader(Mode mode);
  // Stops and joins the worker; surfaces nobody took are freed.
  ~PictureLoader();
  PictureLoader(const PictureLoader&) = delete;
  PictureLoader& operator=(const PictureLoader&) = delete;
  Mode mode() const { return mode_; }

  // The files wanted next, as (name, full path) pairs in the order they are needed. Names not
  // already held are queued; held names that are not in the list are dropped (decoded surfaces
  // freed), so only one scene's worth is ever held.
  void want(const std::vector<std::pair<std::string, std::string>>& files);
  // Drops everything held.
  void clear();
  // Whether the name is queued, being decoded, or decoded and not taken yet.
  bool holds(const std::string& name) const;
  // Takes the decoded surface of a held name (the caller owns it), waiting if the worker is
  // decoding that very file and decoding it here if it is still queued. Null when the name is
  // not held or its file could not be decoded; held says which. facts gets what was found of
  // its pixels as it was decoded.
  SDL_Surface* take(const std::string& name, bool* held = nullptr,
                    std::shared_ptr<const PictureFacts>* facts = nullptr);
  // Whether nothing is queued or being decoded.
  bool idle() const;
  // Waits up to seconds for the worker to finish what is queued; whether it has. In Slices
  // mode it does not wait (nothing decodes unless pumped).
  bool waitIdle(double seconds);
  // The worker thread's niceness (Linux): below the frames' thread.
  static constexpr int kWorkerNice = 10;
  // In Slices mode: decodes queued files on this thread until budget seconds have passed
  // (at least one file). Does nothing in Thread mode.
  void pump(double budget);
  // Decoded surfaces not yet taken, and their bytes (statistics and tests).
  size_t decodedCount() const;
  size_t decodedBytes() const;

  // Decodes one file into an RGBA32 surface, or null; with facts, also finds the facts of its
  // pixels (so the main thread need not).
  static SDL_Surface* decode(const std::string& path,
                             std::shared_ptr<const PictureFacts>* facts = nullptr);

 private:
  enum class State { Queued, Decoding, Decoded };
  struct Entry {
    std::string path;
    State state = State::Queued;
    SDL_Surface* surface = nullptr;
    std::shared_ptr<const PictureFacts> facts;
  };
  // Pops the next queued entry and marks it as being decoded; false when the queue is empty.
  bool nextQueued(std::string& name, std::string& path);
  // Stores a decoded surface for name if it is still wanted (frees it otherwise).
  void finish(const std::string& name, SDL_Surface* surface,
              std::shared_ptr<const PictureFacts> facts);
  void work();
  bool allDecoded() const;  // with mutex_ held

  Mode mode_;
  std::unordered_map<std::string, Entry> entries_;
  std::deque<std::string> queue_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the worker: something queued, or stop
  std::condition_variable done_;  // the main thread: a file finished decoding
  bool stop_ = false;
#ifndef __EMSCRIPTEN__
  std::thread worker_;
#endif
};

}  // namespace eng

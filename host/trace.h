// The JSON-lines trace of a run: what the game did, one event a line, with its game time.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/director.h"
#include "host/replay.h"

namespace eng {
struct AudioEvent;
class Touch;
}  // namespace eng

namespace host {

// Builds one JSON object as text: {"t":..,"ev":..,...}. Strings are escaped (invalid UTF-8
// becomes U+FFFD) and non-finite numbers become null, so every line is valid JSON.
class JsonLine {
 public:
  JsonLine(double t, const std::string& ev);
  JsonLine& str(const char* key, const std::string& v);
  JsonLine& num(const char* key, double v);
  JsonLine& integer(const char* key, long long v);
  JsonLine& boolean(const char* key, bool v);
  std::string done() const { return text_ + "}"; }
  // A JSON string literal for v, quotes included.
  static std::string quote(const std::string& v);

 private:
  void key(const char* k);
  std::string text_;
};

// Writes trace lines to a file (or to a callback, for tests) and listens to the director,
// the audio backend, the store, the URL opener, the log and the touch dispatcher. Only one
// trace is current at a time: the static helpers write to it, and do nothing without one.
class Trace : public eng::DirectorObserver {
 public:
  Trace();
  ~Trace() override;
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  bool open(const std::string& path);
  // Closes the file; false when any line could not be written (a full disk).
  bool close();
  bool failed() const { return failed_; }
  // Lines go to fn instead of a file.
  void setSink(std::function<void(const std::string&)> fn) { sink_ = std::move(fn); }
  // Becomes the current trace and hooks itself into the director's services: observer,
  // audio onEvent (when the backend records events), store onFlush, log sink and touch
  // delivery. logToStderr also copies each log line to standard error.
  void attach(bool logToStderr);
  // Undoes attach.
  void detach();

  static Trace* current();
  // For the game's picture saves: {"ev":"file","name":..,"ok":..}.
  static void fileWritten(const std::string& name, bool ok);
  // For the game's host bridge: {"ev":"host","name":..,"arg":..}.
  static void hostCall(const std::string& name, const std::string& arg = {});
  // A URL handed to the opener.
  static void urlOpened(const std::string& url, bool ok);
  // Any other line; ev names the event.
  static void note(const JsonLine& line);

  // Fit factors for the layer coordinates (lx, ly) written with each touch.
  void setLayerMapping(LayerMapping m) { mapping_ = m; }
  void write(const std::string& jsonLine);

  // DirectorObserver
  void sceneEntered(eng::Scene* s) override;
  void sceneLeft(eng::Scene* s) override;
  void gameEvent(const std::string& name, const std::string& detail) override;

  // Hook bodies, public so tests can drive them directly.
  void audioEvent(const eng::AudioEvent& e);
  void flushed(bool ok);
  void logLine(const std::string& line);
  void touchDelivered(int phase, const eng::Touch& t);

 private:
  static double now();
  std::FILE* f_ = nullptr;
  std::function<void(const std::string&)> sink_;
  LayerMapping mapping_;
  bool attached_ = false;
  bool logToStderr_ = false;
  bool failed_ = false;
  std::function<void(int, const eng::Touch&)> prevDeliver_;
};

}  // namespace host

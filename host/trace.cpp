/*
 * Turns what happens in a run into JSON lines. attach() hooks the trace into the director's
 * services; each hook builds a JsonLine by chained calls and passes the finished text to write(),
 * which feeds the sink and the file. The static helpers take the same way through the current
 * trace, a plain pointer set by attach() and cleared by detach(). The hooks hold this, so a trace
 * has to be detached before it goes away, which the destructor does before closing the file.
 */
#include "host/trace.h"

#include <cmath>
#include <iostream>

#include "engine/input/events.h"
#include "engine/platform/audio.h"
#include "engine/platform/store.h"

namespace host {

namespace {
// Returns a reference so that attach() and detach() can assign the pointer; it does not own the
// trace.
Trace*& currentTrace() {
  static Trace* t = nullptr;
  return t;
}

// Length of the valid UTF-8 sequence starting at s[i], or 0.
size_t utf8Length(const std::string& s, size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte
  // such as 0x82 fits no pattern and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return 0;
  // Overlong forms, surrogates and values past U+10FFFF are not valid.
  auto c1 = static_cast<unsigned char>(n > 1 ? s[i + 1] : 0);
  // For example ED A0 80 would be the surrogate U+D800 and is refused, while F4 8F BF BF is
  // U+10FFFF, the last valid value, and passes.
  if (n == 2 && c < 0xC2) return 0;
  if (n == 3 && ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0))) return 0;
  if (n == 4 && ((c == 0xF0 && c1 < 0x90) || c > 0xF4 || (c == 0xF4 && c1 >= 0x90))) return 0;
  return n;
}

const char* phaseName(int phase) {
  switch (phase) {
    case 0:
      return "began";
    case 1:
      return "moved";
    case 2:
      return "ended";
    default:
      return "cancelled";
  }
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// JsonLine

JsonLine::JsonLine(double t, const std::string& ev) {
  // The brace stays open until done(), which adds the closing one to a copy, so text_ can still
  // take fields afterwards.
  text_ = "{";
  num("t", t);
  str("ev", ev);
}

std::string JsonLine::quote(const std::string& v) {
  std::string out = "\"";
  for (size_t i = 0; i < v.size();) {
    auto c = static_cast<unsigned char>(v[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
      ++i;
    } else if (c == '\n') {
      out += "\\n", ++i;
    } else if (c == '\r') {
      out += "\\r", ++i;
    } else if (c == '\t') {
      out += "\\t", ++i;
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
      ++i;
    } else if (size_t n = utf8Length(v, i)) {
      out.append(v, i, n);
      i += n;
    } else {
      // Skips a single byte and tries again at the next, so a three-byte sequence cut off after
      // two bytes gives two replacement characters.
      out += "\\ufffd";
      ++i;
    }
  }
  return out + "\"";
}

void JsonLine::key(const char* k) {
  // Just the opening brace means this is the first field, which takes no comma.
  if (text_.size() > 1) text_ += ',';
  text_ += quote(k);
  text_ += ':';
}

JsonLine& JsonLine::str(const char* k, const std::string& v) {
  key(k);
  text_ += quote(v);
  return *this;
}

JsonLine& JsonLine::num(const char* k, double v) {
  key(k);
  // JSON has no literal for NaN or infinity.
  if (!std::isfinite(v)) {
    text_ += "null";
    return *this;
  }
  // Four decimals are plenty for game time and points; trailing zeros dropped.
  char buf[64];
  // 12.5 prints as 12.5000 and ends as 12.5; 100 prints as 100.0000, where the point stops the
  // zero stripping, and ends as 100.
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // A tiny negative value such as -0.00001 rounds to -0.0000 and would be left as -0.
  if (s == "-0") s = "0";
  text_ += s;
  return *this;
}

JsonLine& JsonLine::integer(const char* k, long long v) {
  key(k);
  text_ += std::to_string(v);
  return *this;
}

JsonLine& JsonLine::boolean(const char* k, bool v) {
  key(k);
  text_ += v ? "true" : "false";
  return *this;
}

// ---------------------------------------------------------------------------------------------
// Trace

Trace::Trace() = default;

Trace::~Trace() {
  detach();
  close();
}

// Finishes a file still open, forgets its failure and empties an existing file at path.
bool Trace::open(const std::string& path) {
  close();
  failed_ = false;
  f_ = std::fopen(path.c_str(), "w");
  return f_ != nullptr;
}

bool Trace::close() {
  if (!f_) return !failed_;
  // fclose can still fail on its last write, so its result counts as well. failed_ outlasts the
  // file: calling close() again gives the same answer until the next open().
  if (std::fclose(f_) != 0) failed_ = true;
  f_ = nullptr;
  return !failed_;
}

double Trace::now() { return eng::Director::get().time(); }

Trace* Trace::current() { return currentTrace(); }

void Trace::write(const std::string& line) {
  // The sink gets each line even after the file has failed; the file gets nothing more after its
  // first error.
  if (sink_) sink_(line);
  if (f_ && !failed_) {
    // Line by line, so a run that dies still leaves everything up to that point.
    if (std::fputs(line.c_str(), f_) < 0 || std::fputc('\n', f_) == EOF || std::fflush(f_) != 0)
      failed_ = true;
  }
}

void Trace::attach(bool logToStderr) {
  auto& d = eng::Director::get();
  logToStderr_ = logToStderr;
  // Set before the attached_ check, so calling attach() again makes this trace current and updates
  // logToStderr_ without installing the hooks twice.
  currentTrace() = this;
  if (attached_) return;
  attached_ = true;
  d.addObserver(this);
  // Only the silent backend reports its events; with another one the trace has no music, effect or
  // volume lines.
  if (auto* silent = dynamic_cast<eng::SilentAudio*>(&d.audio()))
    silent->onEvent = [this](const eng::AudioEvent& e) { audioEvent(e); };
  d.store().onFlush = [this](bool ok) { flushed(ok); };
  d.logSink = [this](const std::string& line) { logLine(line); };
  // A handler already in place is kept and called after the touch is traced; detach() puts it
  // back.
  prevDeliver_ = d.events().onDeliver;
  d.events().onDeliver = [this](int phase, const eng::Touch& t) {
    touchDelivered(phase, t);
    if (prevDeliver_) prevDeliver_(phase, t);
  };
}

void Trace::detach() {
  // Another trace may have become current since; it then stays so.
  if (currentTrace() == this) currentTrace() = nullptr;
  if (!attached_) return;
  attached_ = false;
  auto& d = eng::Director::get();
  d.removeObserver(this);
  if (auto* silent = dynamic_cast<eng::SilentAudio*>(&d.audio())) silent->onEvent = nullptr;
  d.store().onFlush = nullptr;
  d.logSink = nullptr;
  d.events().onDeliver = prevDeliver_;
  prevDeliver_ = nullptr;
}

void Trace::fileWritten(const std::string& name, bool ok) {
  if (auto* t = current())
    t->write(JsonLine(now(), "file").str("name", name).boolean("ok", ok).done());
}

void Trace::hostCall(const std::string& name, const std::string& arg) {
  if (auto* t = current())
    t->write(JsonLine(now(), "host").str("name", name).str("arg", arg).done());
}

void Trace::urlOpened(const std::string& url, bool ok) {
  if (auto* t = current())
    t->write(JsonLine(now(), "url").str("url", url).boolean("ok", ok).done());
}

void Trace::note(const JsonLine& line) {
  if (auto* t = current()) t->write(line.done());
}

void Trace::sceneEntered(eng::Scene* s) {
  write(
      JsonLine(now(), "scene").str("action", "enter").str("name", s ? s->className() : "").done());
}

void Trace::sceneLeft(eng::Scene* s) {
  write(
      JsonLine(now(), "scene").str("action", "leave").str("name", s ? s->className() : "").done());
}

void Trace::gameEvent(const std::string& name, const std::string& detail) {
  // The game's host bridge reports its calls as "host" events with "NAME ARG" details; they
  // get the same line as a direct hostCall.
  if (name == "host") {
    // Split at the first space, so the argument may contain spaces: "save my cat" gives the name
    // "save" and the argument "my cat". Without a space the whole detail is the name.
    size_t sp = detail.find(' ');
    std::string call = detail.substr(0, sp);
    std::string arg = sp == std::string::npos ? std::string() : detail.substr(sp + 1);
    write(JsonLine(now(), "host").str("name", call).str("arg", arg).done());
    return;
  }
  // "file" events with "NAME ok" or "NAME failed" details are picture saves.
  if (name == "file") {
    // Split at the last space here, so a file name with spaces stays whole: "my cat.png ok" gives
    // "my cat.png". Any other ending falls through to the general line below.
    size_t sp = detail.rfind(' ');
    if (sp != std::string::npos) {
      std::string result = detail.substr(sp + 1);
      if (result == "ok" || result == "failed") {
        write(JsonLine(now(), "file")
                  .str("name", detail.substr(0, sp))
                  .boolean("ok", result == "ok")
                  .done());
        return;
      }
    }
  }
  write(JsonLine(now(), name).str("detail", detail).done());
}

void Trace::audioEvent(const eng::AudioEvent& e) {
  using K = eng::AudioEvent;
  // The event carries its own time, which is used instead of now().
  double t = e.time;
  switch (e.kind) {
    case K::MusicPlay:
      write(JsonLine(t, "music")
                .str("action", "play")
                .str("file", e.file)
                .boolean("loop", e.loop)
                .done());
      break;
    case K::MusicStop:
      write(JsonLine(t, "music").str("action", "stop").done());
      break;
    case K::MusicVolume:
      write(JsonLine(t, "volume").str("which", "music").num("value", e.value).done());
      break;
    case K::EffectPlay:
      write(JsonLine(t, "effect")
                .str("action", "play")
                .str("file", e.file)
                .integer("id", e.id)
                .boolean("loop", e.loop)
                .done());
      break;
    case K::EffectStop:
      write(JsonLine(t, "effect")
                .str("action", "stop")
                .str("file", e.file)
                .integer("id", e.id)
                .boolean("loop", e.loop)
                .done());
      break;
    case K::EffectStopAll:
      write(JsonLine(t, "effect").str("action", "stopAll").done());
      break;
    case K::EffectVolume:
      write(JsonLine(t, "volume").str("which", "effects").num("value", e.value).done());
      break;
  }
}

void Trace::flushed(bool ok) {
  write(JsonLine(now(), "pref")
            .str("action", "flush")
            .str("path", eng::Director::get().store().path())
            .boolean("ok", ok)
            .done());
}

void Trace::logLine(const std::string& line) {
  // Standard error gets the text as it is; the trace gets it escaped.
  if (logToStderr_) std::cerr << line << '\n';
  write(JsonLine(now(), "log").str("line", line).done());
}

void Trace::touchDelivered(int phase, const eng::Touch& t) {
  eng::Vec2 p = t.location();
  // The same point in both systems: x and y on the canvas, lx and ly in the layer as set by
  // setLayerMapping().
  eng::Vec2 l = mapping_.canvasToLayer(p);
  write(JsonLine(now(), "touch")
            .str("phase", phaseName(phase))
            .integer("finger", t.id())
            .num("x", p.x)
            .num("y", p.y)
            .num("lx", l.x)
            .num("ly", l.y)
            .done());
}

}  // namespace host

#include "host/replay.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace host {

namespace {
constexpr float kCentreX = 568, kCentreY = 320;
// A frame's clock is a sum of 1/60 steps, so it can fall a hair short of a round time; and
// recordings write times with 4 decimals, so a recorded frame time (n/60 s) can come back up
// to 3.4e-5 s late. Within this slack an event still belongs to the frame it was recorded at
// (frames are 1/60 s apart, far more than the slack).
constexpr double kTimeSlack = 5e-5;

// A time: a plain decimal number of seconds from 0 to kMaxReplayTime.
bool parseTime(const std::string& s, double& v) {
  if (s.empty() || s[0] == '+') return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v) && v >= 0 &&
         v <= kMaxReplayTime;
}

// A coordinate, read as the float it is kept in: values a float cannot hold are refused, not
// turned into infinities.
bool parseCoordinate(const std::string& s, float& v) {
  if (s.empty() || s[0] == '+') return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

// Shortest decimal form with at most 4 decimals ("1.5", "0.0167", "12").
std::string trimmed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

// The shortest text that reads back as the same float, so a recording puts the finger exactly
// where it was ("568", "523.3333", "1e-07").
std::string coordinate(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, ec == std::errc() ? end : buf);
  return s == "-0" ? "0" : s;
}

// Script text quoted in a message: bytes that are not printable ASCII are shown as \xNN, so a
// broken file cannot write control characters to the terminal.
std::string printable(const std::string& s) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s.substr(0, 40)) {
    if (c >= 0x20 && c < 0x7f) {
      out += char(c);
    } else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  if (s.size() > 40) out += "...";
  return out;
}

// "# window WxH", the header a recording starts with.
bool parseWindowHeader(const std::string& line, int& w, int& h) {
  const std::string tag = "# window ";
  if (line.compare(0, tag.size(), tag) != 0) return false;
  std::string rest = line.substr(tag.size());
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\r')) rest.pop_back();
  size_t x = rest.find('x');
  if (x == std::string::npos) return false;
  auto num = [](const std::string& t, int& v) {
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return !t.empty() && ec == std::errc() && end == t.data() + t.size() && v > 0 && v <= 100000;
  };
  return num(rest.substr(0, x), w) && num(rest.substr(x + 1), h);
}

}  // namespace

LayerMapping LayerMapping::forWindow(float w, float h) {
  LayerMapping m;
  if (w <= 0 || h <= 0) return m;
  float x = (1136.0f * h) / (640.0f * w);
  if (x > 1.0f)
    m.sy = 1.0f / x;
  else
    m.sx = x;
  return m;
}

eng::Vec2 LayerMapping::layerToCanvas(eng::Vec2 p) const {
  return {kCentreX + (p.x - kCentreX) * sx, kCentreY + (p.y - kCentreY) * sy};
}

eng::Vec2 LayerMapping::canvasToLayer(eng::Vec2 p) const {
  return {kCentreX + (p.x - kCentreX) / sx, kCentreY + (p.y - kCentreY) / sy};
}

bool parseReplay(const std::string& text, std::vector<ReplayEvent>& out,
                 std::vector<ReplayError>& errors, ReplayWindow* window) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  double last = 0;
  bool ok = true;
  auto fail = [&](const std::string& msg) {
    errors.push_back({lineNo, msg});
    ok = false;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    if (int w = 0, h = 0; window && !window->known && parseWindowHeader(raw, w, h)) {
      *window = {true, w, h};
      continue;
    }
    if (size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::istringstream words(raw);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;

    ReplayEvent e;
    e.line = lineNo;
    if (!parseTime(w[0], e.time)) {
      fail("bad time '" + printable(w[0]) + "' (seconds of game time, 0 to " +
           trimmed(kMaxReplayTime, 0) + ")");
      continue;
    }
    if (w.size() < 2) {
      fail("an event kind must follow the time");
      continue;
    }
    const std::string& kind = w[1];
    if (kind == "back") {
      e.kind = ReplayEvent::Back;
      if (w.size() != 2) {
        fail("'back' takes no coordinates");
        continue;
      }
    } else {
      if (kind == "down")
        e.kind = ReplayEvent::Down;
      else if (kind == "move")
        e.kind = ReplayEvent::Move;
      else if (kind == "up")
        e.kind = ReplayEvent::Up;
      else if (kind == "cancel")
        e.kind = ReplayEvent::Cancel;
      else {
        fail("unknown event '" + printable(kind) + "' (down, move, up, cancel or back)");
        continue;
      }
      if (w.size() != 4 && w.size() != 5) {
        fail("'" + printable(kind) + "' wants X Y and an optional FINGER");
        continue;
      }
      if (!parseCoordinate(w[2], e.pos.x) || !parseCoordinate(w[3], e.pos.y)) {
        fail("bad coordinates '" + printable(w[2]) + " " + printable(w[3]) + "'");
        continue;
      }
      if (w.size() == 5) {
        char* end = nullptr;
        long f = std::strtol(w[4].c_str(), &end, 10);
        if (end != w[4].c_str() + w[4].size() || f < 0 || f > 63) {
          fail("bad finger '" + printable(w[4]) + "' (0 to 63)");
          continue;
        }
        e.finger = int(f);
      }
    }
    if (e.time < last) {
      fail("time " + printable(w[0]) + " is before the previous event's");
      continue;
    }
    last = e.time;
    out.push_back(e);
  }
  return ok;
}

std::string formatReplayEvent(const ReplayEvent& e) {
  static const char* names[] = {"down", "move", "up", "cancel", "back"};
  std::string s = trimmed(e.time, 4) + " " + names[e.kind];
  if (e.kind != ReplayEvent::Back) {
    s += " " + coordinate(e.pos.x) + " " + coordinate(e.pos.y);
    if (e.finger != 0) s += " " + std::to_string(e.finger);
  }
  return s;
}

std::vector<ReplayEvent> ReplayPlayer::due(double now) {
  std::vector<ReplayEvent> out;
  while (next_ < events_.size() && events_[next_].time <= now + kTimeSlack)
    out.push_back(events_[next_++]);
  return out;
}

ReplayRecorder::~ReplayRecorder() { close(); }

bool ReplayRecorder::open(const std::string& path, int windowW, int windowH) {
  close();
  failed_ = false;
  f_ = std::fopen(path.c_str(), "w");
  if (!f_) return false;
  line("# Biscuit input recording: TIME down|move|up|cancel X Y [FINGER] or TIME back");
  line("# window " + std::to_string(windowW) + "x" + std::to_string(windowH));
  return !failed_;
}

void ReplayRecorder::line(const std::string& text) {
  if (!f_ || failed_) return;
  if (std::fputs(text.c_str(), f_) < 0 || std::fputc('\n', f_) == EOF || std::fflush(f_) != 0)
    failed_ = true;
}

void ReplayRecorder::write(const ReplayEvent& e) { line(formatReplayEvent(e)); }

bool ReplayRecorder::close() {
  if (f_ && std::fclose(f_) != 0) failed_ = true;
  f_ = nullptr;
  return !failed_;
}

}  // namespace host

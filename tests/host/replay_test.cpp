// The replay format: parsing, formatting, frame timing and the layer-coordinate mapping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "host/replay.h"

namespace host {
namespace {

using K = ReplayEvent::Kind;

struct GoodLine {
  const char* text;
  double time;
  K kind;
  float x, y;
  int finger;
};

TEST(ReplayParse, AcceptsEveryEventForm) {
  const GoodLine cases[] = {
      {"0 down 100 200", 0, K::Down, 100, 200, 0},
      {"0.5 move 100.25 -20 1", 0.5, K::Move, 100.25f, -20, 1},
      {"  1.25\tup 1200 700 3  ", 1.25, K::Up, 1200, 700, 3},
      {"2 cancel 0 0 63", 2, K::Cancel, 0, 0, 63},
      {"3 back", 3, K::Back, 0, 0, 0},
      {"4 down 5 6 # trailing comment", 4, K::Down, 5, 6, 0},
      {"5e0 up 1e2 2e2", 5, K::Up, 100, 200, 0},
  };
  for (const auto& c : cases) {
    std::vector<ReplayEvent> out;
    std::vector<ReplayError> errors;
    EXPECT_TRUE(parseReplay(c.text, out, errors)) << c.text;
    ASSERT_EQ(out.size(), 1u) << c.text;
    EXPECT_DOUBLE_EQ(out[0].time, c.time) << c.text;
    EXPECT_EQ(out[0].kind, c.kind) << c.text;
    EXPECT_FLOAT_EQ(out[0].pos.x, c.x) << c.text;
    EXPECT_FLOAT_EQ(out[0].pos.y, c.y) << c.text;
    EXPECT_EQ(out[0].finger, c.finger) << c.text;
    EXPECT_EQ(out[0].line, 1) << c.text;
  }
}

TEST(ReplayParse, SkipsBlankLinesAndCommentsKeepingLineNumbers) {
  std::vector<ReplayEvent> out;
  std::vector<ReplayError> errors;
  ASSERT_TRUE(parseReplay("# a script\n\n   \n0.1 down 1 2\r\n# more\n0.2 up 1 2\n", out, errors));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].line, 4);
  EXPECT_EQ(out[1].line, 6);
  EXPECT_TRUE(errors.empty());
}

TEST(ReplayParse, RejectsBadLinesWithTheirLineNumbers) {
  const char* bad[] = {
      "down 1 2",        // no time
      "-1 down 1 2",     // negative time
      "nan down 1 2",    // not finite
      "1s down 1 2",     // junk after the number
      "1",               // no kind
      "1 press 1 2",     // unknown kind
      "1 down 1",        // one coordinate
      "1 down 1 2 3 4",  // too many words
      "1 down x 2",      // bad coordinate
      "1 down 1 inf",    // infinite coordinate
      "1 down 1 2 -1",   // negative finger
      "1 down 1 2 64",   // finger out of range
      "1 down 1 2 1.5",  // fractional finger
      "1 back 3 4",      // back with coordinates
      "1 down 1e300 2",  // a coordinate no float can hold
      "1 down 1 -1e39",  // likewise, below
      "1e300 down 1 2",  // a time no run lasts
      "1000001 down 1 2",
      "+1 down 1 2",
  };
  for (const char* line : bad) {
    std::string text = std::string("0 down 1 1\n") + line + "\n0.5 up 1 1\n";
    std::vector<ReplayEvent> out;
    std::vector<ReplayError> errors;
    EXPECT_FALSE(parseReplay(text, out, errors)) << line;
    ASSERT_EQ(errors.size(), 1u) << line;
    EXPECT_EQ(errors[0].line, 2) << line;
    EXPECT_FALSE(errors[0].message.empty());
    // The good lines around it still parse.
    EXPECT_EQ(out.size(), 2u) << line;
  }
}

TEST(ReplayParse, MessagesShowBadBytesAsEscapes) {
  std::vector<ReplayEvent> out;
  std::vector<ReplayError> errors;
  EXPECT_FALSE(parseReplay("1 do\x1b[2Jwn 1 2\n", out, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].message.find('\x1b'), std::string::npos) << errors[0].message;
  EXPECT_NE(errors[0].message.find("\\x1b"), std::string::npos) << errors[0].message;
}

TEST(ReplayParse, ReadsTheWindowHeaderOfARecording) {
  std::vector<ReplayEvent> out;
  std::vector<ReplayError> errors;
  ReplayWindow w;
  ASSERT_TRUE(
      parseReplay("# Biscuit input recording\n# window 2340x1080\n1 back\n", out, errors, &w));
  EXPECT_TRUE(w.known);
  EXPECT_EQ(w.width, 2340);
  EXPECT_EQ(w.height, 1080);
  ReplayWindow none;
  ASSERT_TRUE(parseReplay("# window huge\n1 back\n", out, errors, &none));
  EXPECT_FALSE(none.known);
}

TEST(ReplayParse, TimesGoingBackwardsAreRejectedButEqualTimesAreFine) {
  std::vector<ReplayEvent> out;
  std::vector<ReplayError> errors;
  EXPECT_FALSE(parseReplay("1 down 0 0\n1 move 1 1\n0.5 up 1 1\n2 back\n", out, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].line, 3);
  EXPECT_EQ(out.size(), 3u);
  // Every bad line is listed, not just the first.
  errors.clear();
  out.clear();
  EXPECT_FALSE(parseReplay("x\n1 down 0 0\ny\n", out, errors));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].line, 1);
  EXPECT_EQ(errors[1].line, 3);
}

TEST(ReplayFormat, RoundTripsThroughTheParser) {
  std::vector<ReplayEvent> events = {
      {0.0167, K::Down, {10.5f, 20.25f}, 0, 0},
      {0.5, K::Move, {-30, 700}, 2, 0},
      {1, K::Up, {1136, 640}, 2, 0},
      {1.5, K::Cancel, {3, 4}, 0, 0},
      {2, K::Back, {}, 0, 0},
  };
  std::string text;
  for (const auto& e : events) text += formatReplayEvent(e) + "\n";
  std::vector<ReplayEvent> back;
  std::vector<ReplayError> errors;
  ASSERT_TRUE(parseReplay(text, back, errors)) << text;
  ASSERT_EQ(back.size(), events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_NEAR(back[i].time, events[i].time, 1e-4);
    EXPECT_EQ(back[i].kind, events[i].kind);
    EXPECT_NEAR(back[i].pos.x, events[i].pos.x, 0.01);
    EXPECT_NEAR(back[i].pos.y, events[i].pos.y, 0.01);
    EXPECT_EQ(back[i].finger, events[i].finger);
  }
  EXPECT_EQ(formatReplayEvent(events[4]), "2 back");
}

// Whatever point a finger had, the recorder writes text that the parser reads back as the same
// floats; times come back at the same frame.
TEST(ReplayFormat, ExtremeValuesRoundTripExactly) {
  std::mt19937 rng(99);
  std::vector<float> specials = {0.0f,   -0.0f,   1e-3f,    9.99e-4f, 1e-7f,  -1e-30f,
                                 1e-45f, 3.4e38f, -3.4e38f, 1e20f,    568.0f, 523.3333f,
                                 0.1f,   1136.0f, -125.25f, 1e-38f};
  std::uniform_int_distribution<uint32_t> bits;
  for (int i = 0; i < 2000; ++i) {
    uint32_t b = bits(rng);
    float f;
    std::memcpy(&f, &b, sizeof f);
    if (std::isfinite(f)) specials.push_back(f);
  }
  std::uniform_real_distribution<double> times(0, kMaxReplayTime);
  double t = 0;
  for (size_t i = 0; i + 1 < specials.size(); i += 2) {
    ReplayEvent e{t, K::Move, {specials[i], specials[i + 1]}, int(i % 64), 0};
    std::vector<ReplayEvent> back;
    std::vector<ReplayError> errors;
    const std::string line = formatReplayEvent(e);
    ASSERT_TRUE(parseReplay(line, back, errors)) << line;
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].pos.x, e.pos.x) << line;
    EXPECT_EQ(back[0].pos.y, e.pos.y) << line;
    EXPECT_EQ(back[0].finger, e.finger) << line;
    EXPECT_NEAR(back[0].time, e.time, 5e-5) << line;
    t = std::min(kMaxReplayTime, times(rng));
  }
}

// Frames run at n/60 s; an event is applied at the first frame whose time is at or after it.
TEST(ReplayPlayer, AppliesEachEventAtTheFirstFrameAtOrAfterItsTime) {
  std::vector<ReplayEvent> events;
  std::vector<ReplayError> errors;
  ASSERT_TRUE(
      parseReplay("0 down 1 1\n"
                  "0.01 move 2 2\n"
                  "0.5 move 3 3\n"  // exactly frame 30, despite rounding in the sum
                  "0.5 up 3 3\n"    // same frame, script order kept
                  "1.0001 back\n",  // just after frame 60: frame 61
                  events, errors));
  ReplayPlayer player(events);
  std::vector<std::pair<int, int>> applied;  // (frame, line)
  double t = 0;
  for (int frame = 0; frame < 100; ++frame) {
    for (const auto& e : player.due(t)) applied.emplace_back(frame, e.line);
    t += 1.0 / 60.0;
  }
  std::vector<std::pair<int, int>> want = {{0, 1}, {1, 2}, {30, 3}, {30, 4}, {61, 5}};
  EXPECT_EQ(applied, want);
  EXPECT_TRUE(player.finished());
}

TEST(ReplayPlayer, EventsLongOverdueComeTogetherOnce) {
  std::vector<ReplayEvent> events = {{0.1, K::Down, {}, 0, 1}, {0.2, K::Up, {}, 0, 2}};
  ReplayPlayer player(events);
  EXPECT_TRUE(player.due(0.05).empty());
  EXPECT_EQ(player.due(5).size(), 2u);
  EXPECT_TRUE(player.due(6).empty());
}

struct MappingCase {
  float w, h;
  float sx, sy;
  // A layer point and the canvas point it must land on.
  eng::Vec2 layer, canvas;
};

TEST(LayerMapping, FollowsTheGameFitFactors) {
  const MappingCase cases[] = {
      // The design size: identity.
      {1136, 640, 1, 1, {100, 50}, {100, 50}},
      // A wide phone: x = (1136*1080)/(640*2340) < 1, so the horizontal factor shrinks.
      {2340,
       1080,
       (1136.0f * 1080) / (640.0f * 2340),
       1,
       {0, 320},
       {568 - 568 * (1136.0f * 1080) / (640.0f * 2340), 320}},
      // A 4:3 tablet: x = (1136*1536)/(640*2048) > 1, so the vertical factor is 1/x.
      {2048,
       1536,
       1,
       (640.0f * 2048) / (1136.0f * 1536),
       {568, 640},
       {568, 320 + 320 * (640.0f * 2048) / (1136.0f * 1536)}},
  };
  for (const auto& c : cases) {
    LayerMapping m = LayerMapping::forWindow(c.w, c.h);
    EXPECT_NEAR(m.sx, c.sx, 1e-5) << c.w << "x" << c.h;
    EXPECT_NEAR(m.sy, c.sy, 1e-5) << c.w << "x" << c.h;
    eng::Vec2 p = m.layerToCanvas(c.layer);
    EXPECT_NEAR(p.x, c.canvas.x, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(p.y, c.canvas.y, 1e-3) << c.w << "x" << c.h;
    // The centre never moves, and the way back returns the layer point.
    eng::Vec2 centre = m.layerToCanvas({568, 320});
    EXPECT_FLOAT_EQ(centre.x, 568);
    EXPECT_FLOAT_EQ(centre.y, 320);
    eng::Vec2 back = m.canvasToLayer(p);
    EXPECT_NEAR(back.x, c.layer.x, 1e-3);
    EXPECT_NEAR(back.y, c.layer.y, 1e-3);
  }
}

TEST(LayerMapping, EdgeBandsOfOtherAspectsLieOutsideTheDesignRange) {
  // On a wide window the canvas's left edge shows layer x below 0.
  LayerMapping wide = LayerMapping::forWindow(2340, 1080);
  EXPECT_LT(wide.canvasToLayer({0, 320}).x, 0);
  EXPECT_GT(wide.canvasToLayer({1136, 320}).x, 1136);
  // On a 4:3 window the bottom edge shows layer y below 0.
  LayerMapping tall = LayerMapping::forWindow(2048, 1536);
  EXPECT_LT(tall.canvasToLayer({568, 0}).y, 0);
  EXPECT_GT(tall.canvasToLayer({568, 640}).y, 640);
}

}  // namespace
}  // namespace host

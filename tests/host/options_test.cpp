// The command line: every option, and the mistakes it refuses.
#include <gtest/gtest.h>

#include "host/options.h"
#include "host/stats.h"

namespace host {
namespace {

// The list holds options only, with no program name in front, so parsing has to begin at index 0.
bool parse(std::vector<const char*> args, Options& o, std::string& error) {
  return parseOptions(int(args.size()), args.data(), o, error);
}

// Both spellings of a value are covered: a separate argument for most options, and the joined form
// with an equals sign for --trace.
TEST(Options, ReadsEveryOption) {
  Options o;
  std::string error;
  ASSERT_TRUE(
      parse({"--headless",   "--fast",  "--window",        "2340x1080", "--seconds", "2.5",
             "--seed",       "42",      "--data-dir",      "/tmp/d",    "--assets",  "/tmp/a",
             "--screenshot", "out.png", "--shots",         "shots",     "--replay",  "in.txt",
             "--record",     "rec.txt", "--trace=t.jsonl", "--stats",   "--log",     "--sample"},
            o, error))
      << error;
  EXPECT_TRUE(o.headless && o.fast && o.stats && o.log && o.sample && o.windowGiven);
  EXPECT_EQ(o.width, 2340);
  EXPECT_EQ(o.height, 1080);
  // seconds and seed are dereferenced without a check, which relies on both having been given
  // above.
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.assets, "/tmp/a");
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.shotsDir, "shots");
  EXPECT_EQ(o.replay, "in.txt");
  EXPECT_EQ(o.record, "rec.txt");
  EXPECT_EQ(o.trace, "t.jsonl");
}

TEST(Options, DefaultsAreAWindowAtTheDesignSize) {
  Options o;
  std::string error;
  // The count is 0 here and data() may be null, so nothing may be read from the array.
  ASSERT_TRUE(parse({}, o, error));
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.width, 1136);
  EXPECT_EQ(o.height, 640);
  EXPECT_FALSE(o.seconds.has_value());
}

TEST(Options, RefusesMistakesWithAMessage) {
  // Covers unknown names, missing or empty values, malformed sizes, zero and negative numbers,
  // junk after digits, and a value given to a plain flag.
  const std::vector<std::vector<const char*>> bad = {
      {"--bogus"},           {"--window"},          {"--window", "1136"},
      {"--window", "0x640"}, {"--window", "12x-3"}, {"--seconds", "-1"},
      {"--seconds", "soon"}, {"--seed", "-5"},      {"--seed", "12abc"},
      {"--trace"},           {"--trace", ""},       {"--fast"},  // only with --headless
      {"--stats=yes"},
  };
  for (const auto& args : bad) {
    // Fresh for each case, so a message left by an earlier one cannot satisfy the check below.
    Options o;
    std::string error;
    EXPECT_FALSE(parse(args, o, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

TEST(Options, HelpNamesEveryOption) {
  // A plain substring search: it proves that each name occurs in the text, not that it is
  // explained.
  std::string help = helpText();
  for (const char* name : {"--headless", "--fast", "--window", "--seconds", "--seed", "--data-dir",
                           "--assets", "--screenshot", "--shots", "--replay", "--record", "--trace",
                           "--stats", "--log", "--sample"})
    EXPECT_NE(help.find(name), std::string::npos) << name;
}

TEST(Stats, NearestRankPercentiles) {
  std::vector<double> v;
  // Fed in falling order, so the result must not depend on the input being sorted.
  for (int i = 100; i >= 1; --i) v.push_back(i);
  Summary s = summarize(v);
  EXPECT_EQ(s.count, 100u);
  // Nearest rank picks a value that is really in the list: rank 50 of 100 is 50, where averaging
  // the middle pair would give 50.5. With a single value every rank lands on it.
  EXPECT_EQ(s.median, 50);
  EXPECT_EQ(s.p99, 99);
  EXPECT_EQ(s.max, 100);
  Summary one = summarize({7});
  EXPECT_EQ(one.median, 7);
  EXPECT_EQ(one.p99, 7);
  EXPECT_EQ(summarize({}).count, 0u);
}

TEST(Stats, FramesNotDrawnCountOnlyForUpdates) {
  FrameStats st;
  // A negative render time marks a frame that was not drawn. A therefore has two updates but one
  // render, and B one update and none.
  st.add("A", 0.001, -1);
  st.add("A", 0.003, 0.010);
  st.add("B", 0.002, -1);
  EXPECT_EQ(st.updates("A").count, 2u);
  EXPECT_EQ(st.renders("A").count, 1u);
  EXPECT_EQ(st.renders("B").count, 0u);
  std::ostringstream out;
  st.report(out);
  EXPECT_NE(out.str().find("Peak memory"), std::string::npos);
  // Compares the first "A" and the first "B" anywhere in the report, so a capital in a heading
  // would count as well as the scene rows.
  EXPECT_LT(out.str().find("A"), out.str().find("B"));
  EXPECT_GT(FrameStats::peakMemoryKiB(), 0);
  // Only a renderer that draws what changed tells its share.
  EXPECT_EQ(out.str().find("Drawn only where changed"), std::string::npos);
  // The mean is (0 + 0.5 + 1 + 1) / 4 = 62.5 %, and two frames of four are drawn whole, hence 50.0
  // %.
  for (double share : {0.0, 0.5, 1.0, 1.0}) st.addDrawnShare(share);
  // Empties the stream, so the search sees the second report alone.
  out.str("");
  st.report(out);
  EXPECT_NE(out.str().find("62.5 % of the picture a frame on average, all of it in 50.0 %"),
            std::string::npos)
      << out.str();
}

// Frames showing a hand-over go to a row of their own; the scene's row keeps its built frames.
TEST(Stats, HandOverFramesHaveTheirOwnRow) {
  FrameStats st;
  st.add("A", 0.001, 0.001);
  // The last argument sends this frame and the next to the shared row, leaving one frame each for
  // A and B.
  st.add("A", 0.001, 0.020, true, true);
  st.add("B", 0.001, 0.012, false, true);
  st.add("B", 0.001, 0.002);
  EXPECT_EQ(st.frames("A").count, 1u);
  EXPECT_EQ(st.frames("B").count, 1u);
  EXPECT_EQ(st.frames(FrameStats::kHandOvers).count, 2u);
  // A frame's time is update plus render: 0.001 + 0.020 for the slower of the two.
  EXPECT_NEAR(st.frames(FrameStats::kHandOvers).max, 0.021, 1e-9);
  // Of the two hand-over frames, only the one from A sets the fourth argument, and it is also the
  // slower.
  EXPECT_EQ(st.worstSceneChangeFrom(), "A");
  std::ostringstream out;
  st.report(out);
  EXPECT_NE(out.str().find(FrameStats::kHandOvers), std::string::npos);
}

// The peak is put in the frame that last raised it, not in the last frame of the run.
TEST(Stats, PeakMemoryNamesTheFrameThatReachedIt) {
  FrameStats st;
  st.add("A", 0.001, 0.001);
  st.add("A", 0.001, 0.001);
  // Well above anything the process held so far, every page touched; kept to the end, as
  // freeing it may touch memory too (a sanitizer's bookkeeping).
  std::vector<char> big(size_t(FrameStats::peakMemoryKiB()) * 1024 + (48u << 20), 1);
  // The first frame added after the allocation, so the one that finds the peak raised. The two
  // after it add no comparable memory and must not take its place.
  st.add("B", 0.001, 0.001);
  st.add("B", 0.001, 0.001);
  st.add("A", 0.001, 0.001);
  // Reading a byte back gives the buffer a use, so an optimiser has no ground to drop it and the
  // rise in memory with it.
  EXPECT_EQ(big[big.size() / 2], 1);
  EXPECT_EQ(st.peakScene(), "B");
  // Frames of the whole run count from 1, while the position within the scene's run counts from 0:
  // B's first frame is frame 3, 0 frames in.
  EXPECT_EQ(st.peakFrame(), 3u);
  EXPECT_EQ(st.peakFrameInScene(), 0u);
  std::ostringstream out;
  st.report(out);
  EXPECT_NE(out.str().find("(reached in B, 0 frames into its run; frame 3)"), std::string::npos)
      << out.str();
}

}  // namespace
}  // namespace host

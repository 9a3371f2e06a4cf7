// Tests of the generated art and sound pack and of the biscuit-assets tools.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "audio.h"
#include "pack.h"

namespace fs = std::filesystem;
using biscuit::assets::CheckPack;
using biscuit::assets::Entry;
using biscuit::assets::LoadManifest;
using biscuit::assets::PackPath;

namespace {

const fs::path kPack = BISCUIT_PACK_DIR;
const fs::path kManifest = BISCUIT_ASSETS_MANIFEST;
const std::string kTool = BISCUIT_ASSETS_TOOL;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh, empty directory under the system temp dir, removed at the end of the test.
class TempDir {
 public:
  explicit TempDir(const std::string& tag) {
    path_ = fs::temp_directory_path() /
            ("biscuit-assets-" + tag + "-" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

int RunTool(const std::string& args) {
  std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + kTool + "' " + args + " >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Alpha (0..255) of one pixel of a generated picture.
int AlphaAt(const std::string& file, int x, int y) {
  cairo_surface_t* s = cairo_image_surface_create_from_png((kPack / "images" / file).c_str());
  int a = -1;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    uint32_t px;
    std::memcpy(&px, d + y * stride + x * 4, 4);
    a = static_cast<int>(px >> 24);
  }
  cairo_surface_destroy(s);
  return a;
}

TEST(Manifest, NamesAreUniqueAndEntriesComplete) {
  auto m = LoadManifest(kManifest);
  ASSERT_GT(m.size(), 900u);
  std::set<std::string> names;
  for (const auto& e : m) {
    EXPECT_TRUE(names.insert(e.file).second) << "duplicate " << e.file;
    EXPECT_FALSE(e.what.empty()) << e.file;
    if (e.kind == "picture") {
      EXPECT_GT(e.width, 0) << e.file;
      EXPECT_GT(e.height, 0) << e.file;
      EXPECT_EQ(fs::path(e.file).extension(), ".png") << e.file;
    } else if (e.kind == "sound") {
      EXPECT_GT(e.seconds, 0) << e.file;
      EXPECT_EQ(fs::path(e.file).extension(), ".mp3") << e.file;
    } else if (e.kind == "particles") {
      EXPECT_EQ(fs::path(e.file).extension(), ".plist") << e.file;
    } else {
      EXPECT_TRUE(e.kind == "font" || e.kind == "licence" || e.kind == "runtime")
          << e.file << " has kind " << e.kind;
    }
  }
}

TEST(Pack, MatchesTheManifest) {
  auto problems = CheckPack(LoadManifest(kManifest), kPack);
  for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST(Pack, SoundsAreMp3AndParticlesNameAnExistingTexture) {
  for (const auto& e : LoadManifest(kManifest)) {
    if (e.kind == "sound") {
      std::string head = Slurp(PackPath(kPack, e)).substr(0, 2);
      ASSERT_EQ(head.size(), 2u) << e.file;
      // An MPEG audio frame starts with 11 set sync bits.
      EXPECT_EQ(static_cast<unsigned char>(head[0]), 0xFF) << e.file;
      EXPECT_EQ(static_cast<unsigned char>(head[1]) & 0xE0, 0xE0) << e.file;
    } else if (e.kind == "particles") {
      std::string xml = Slurp(PackPath(kPack, e));
      for (const char* key : {"maxParticles", "duration", "emitterType", "particleLifespan",
                              "startColorRed", "blendFuncSource", "textureFileName"})
        EXPECT_NE(xml.find(std::string("<key>") + key + "</key>"), std::string::npos)
            << e.file << " lacks " << key;
      std::string tex = biscuit::assets::ParticleTexture(e.file);
      EXPECT_NE(xml.find("<string>" + tex + "</string>"), std::string::npos) << e.file;
      EXPECT_TRUE(fs::exists(kPack / "images" / tex)) << tex;
    }
  }
}

TEST(Pack, FontIsATrueTypeFileWithItsLicence) {
  std::string ttf = Slurp(kPack / "fonts" / "Arial Rounded Bold.ttf");
  ASSERT_GE(ttf.size(), 4u);
  EXPECT_EQ(ttf.substr(0, 4), std::string("\0\1\0\0", 4));
  EXPECT_NE(Slurp(kPack / "fonts" / "Arial Rounded Bold-OFL.txt").find("OPEN FONT LICENSE"),
            std::string::npos);
}

// Pixels the game's code relies on.
struct PixelCase {
  const char* file;
  double fx, fy;  // position as a fraction of the picture size
  int minAlpha, maxAlpha;
};

void PrintTo(const PixelCase& c, std::ostream* os) { *os << c.file << " " << c.fx << "," << c.fy; }

class KeyPixel : public ::testing::TestWithParam<PixelCase> {};

TEST_P(KeyPixel, HasTheExpectedCoverage) {
  const PixelCase& c = GetParam();
  const Entry* e = nullptr;
  auto m = LoadManifest(kManifest);
  for (const auto& x : m)
    if (x.file == c.file) e = &x;
  ASSERT_NE(e, nullptr) << c.file;
  int x = std::min(e->width - 1, static_cast<int>(c.fx * e->width));
  int y = std::min(e->height - 1, static_cast<int>(c.fy * e->height));
  int a = AlphaAt(c.file, x, y);
  EXPECT_GE(a, c.minAlpha) << c.file << " at " << x << "," << y;
  EXPECT_LE(a, c.maxAlpha) << c.file << " at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Conventions, KeyPixel,
    ::testing::Values(PixelCase{"Hand_Indication.png", 0.30, 0.0, 200, 255},  // fingertip
                      PixelCase{"Hand_Indication.png", 0.95, 0.0, 0, 0},      // nothing else on top
                      PixelCase{"arrow.png", 0.5, 1.0, 128, 255},             // tip at the bottom
                      PixelCase{"arrow.png", 0.02, 0.98, 0, 0},
                      PixelCase{"Black_BG.png", 0.5, 0.5, 140, 166},  // ~60% shade
                      PixelCase{"Black_BG.png", 0.0, 0.0, 140, 166},
                      PixelCase{"CloseNormal.png", 0.5, 0.5, 255, 255},
                      PixelCase{"BV_BG.png", 0.0, 0.0, 255, 255},  // edge bands
                      PixelCase{"MS_Sky.png", 1.0, 1.0, 255, 255},
                      PixelCase{"Dressup_CharFace.png", 0.35, 0.53, 0, 0}));  // eye hole

// Largest alpha (0..255) on each outermost row and column of a generated picture, in the order
// left, top, right, bottom; empty if the picture cannot be read.
std::vector<int> EdgeAlpha(const std::string& file) {
  cairo_surface_t* s = cairo_image_surface_create_from_png((kPack / "images" / file).c_str());
  std::vector<int> edge;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    auto alpha = [&](int x, int y) {
      uint32_t px;
      std::memcpy(&px, d + y * stride + x * 4, 4);
      return static_cast<int>(px >> 24);
    };
    edge.assign(4, 0);
    for (int x = 0; x < w; ++x) {
      edge[1] = std::max(edge[1], alpha(x, 0));
      edge[3] = std::max(edge[3], alpha(x, h - 1));
    }
    for (int y = 0; y < h; ++y) {
      edge[0] = std::max(edge[0], alpha(0, y));
      edge[2] = std::max(edge[2], alpha(w - 1, y));
    }
  }
  cairo_surface_destroy(s);
  return edge;
}

// A drawing that runs into its picture's edge is cut off on screen (a puppy's ears, a hat's
// brim). Only pictures meant to touch an edge may do so, and only that edge: full-screen places
// and shades fill theirs, bars and strips join their neighbours, the two pointers have their tip
// on an edge, and bodies that continue behind something in front (the tub) end at one.
TEST(Pack, DrawingsStayInsideTheirPictures) {
  struct Allowed {
    const char* pattern;
    const char* edges;  // any of "ltrb"
  };
  static const Allowed kAllowed[] = {
      {".*_BG[0-9]?\\.png|MS_(Sky|Grass)\\.png", "ltrb"},
      {".*Progress(Front|Back).*|SplashScreen_P(Back|Fill)\\.png|BV_TubWater\\.png", "ltrb"},
      {"Hand_Indication\\.png", "t"},
      {"arrow\\.png", "b"},
      {"BV_Charecter\\.png", "b"},        // the tub front hides the cut
      {"CV_Nail[0-9]_[0-9]\\.png", "b"},  // a nail grows from the toe at its base
      {"EV_FoodAnim[0-9]_4\\.png|EV_CakeAnim[67]\\.png",
       "b"},  // late pour frames: the stream runs on into the bowl
      {"DH_Tree\\.png|Playing_PaintBoard\\.png", "b"},  // standing on the ground
      {"DH_Tool1\\.png", "r"},                          // the hose runs on past the screen's edge
      {"CV_UseTool7_[0-9]\\.png", "ltrb"},              // the thermometer's gauge strips
      {"Playing_BoardSticker\\.png|Surgery_XrayImg\\.png", "ltrb"},  // sheets filling a frame
  };
  std::vector<std::regex> patterns;
  for (const auto& a : kAllowed) patterns.emplace_back(a.pattern);
  int checked = 0;
  for (const auto& e : LoadManifest(kManifest)) {
    if (e.kind != "picture") continue;
    std::string edges;
    for (size_t i = 0; i < std::size(kAllowed); ++i)
      if (std::regex_match(e.file, patterns[i])) edges = kAllowed[i].edges;
    std::vector<int> alpha = EdgeAlpha(e.file);
    ASSERT_EQ(alpha.size(), 4u) << e.file;
    for (int side = 0; side < 4; ++side) {
      if (edges.find("ltrb"[side]) != std::string::npos) continue;
      EXPECT_LT(alpha[side], 64) << e.file << " is cut off at its "
                                 << "ltrb"[side] << " edge (alpha " << alpha[side] << ")";
    }
    ++checked;
  }
  EXPECT_GT(checked, 800);
}

TEST(Generate, IsDeterministic) {
  TempDir a("det-a"), b("det-b");
  // A subset that covers every kind: pictures with emoji and text, sounds, speech, particles.
  for (const char* only : {"BV_", "Vocal_S_1", "Sparkle", ".plist", "LS_Level", "Arial"}) {
    ASSERT_EQ(RunTool("generate '" + a.path().string() + "' --only '" + only + "'"), 0) << only;
    ASSERT_EQ(RunTool("generate '" + b.path().string() + "' --only '" + only + "' --jobs 1"), 0)
        << only;
  }
  int compared = 0;
  for (const auto& f : fs::recursive_directory_iterator(a.path())) {
    if (!f.is_regular_file()) continue;
    fs::path other = b.path() / fs::relative(f.path(), a.path());
    ASSERT_TRUE(fs::exists(other)) << other;
    EXPECT_EQ(Slurp(f.path()), Slurp(other)) << f.path().filename();
    ++compared;
  }
  EXPECT_GT(compared, 40);
}

// The check tool must notice every kind of damage to a pack.
struct Damage {
  const char* name;
  void (*apply)(const fs::path& dir);
  const char* expect;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class CheckTool : public ::testing::TestWithParam<Damage> {};

TEST_P(CheckTool, ReportsDamage) {
  TempDir dir("check");
  fs::copy(kPack, dir.path(), fs::copy_options::recursive);
  ASSERT_TRUE(CheckPack(LoadManifest(kManifest), dir.path()).empty());
  ASSERT_EQ(RunTool("check '" + dir.path().string() + "'"), 0);
  GetParam().apply(dir.path());
  auto problems = CheckPack(LoadManifest(kManifest), dir.path());
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems[0].find(GetParam().expect), std::string::npos) << problems[0];
  EXPECT_NE(RunTool("check '" + dir.path().string() + "'"), 0);
}

void RemoveSound(const fs::path& d) { fs::remove(d / "Tap Button New.mp3"); }
void RemovePicture(const fs::path& d) { fs::remove(d / "images" / "arrow.png"); }
void ResizePicture(const fs::path& d) {
  fs::copy_file(d / "images" / "BV_DoneSign.png", d / "images" / "BV_ProgressStar.png",
                fs::copy_options::overwrite_existing);
}
// A 2x picture that is not twice its picture's size.
void Resize2xPicture(const fs::path& d) {
  fs::copy_file(d / "images" / "arrow.png", d / "images-2x" / "arrow.png",
                fs::copy_options::overwrite_existing);
}
void AddUnknown(const fs::path& d) { std::ofstream(d / "images" / "Stray.png") << "x"; }
void BreakPng(const fs::path& d) { std::ofstream(d / "images" / "home.png") << "not a png"; }
// Two names the game plays as two different sounds carrying one file.
void SameSound(const fs::path& d) {
  fs::copy_file(d / "Spa_shower.mp3", d / "Shower.mp3", fs::copy_options::overwrite_existing);
}
// Two pictures that must differ (two germs) carrying one file; the pack's own pictures that
// are one on purpose (the cat's and the dog's craft items) pass.
void SamePicture(const fs::path& d) {
  fs::copy_file(d / "images" / "BV_Germs1.png", d / "images" / "BV_Germs2.png",
                fs::copy_options::overwrite_existing);
}
// An effect far quieter than the others.
void QuietSound(const fs::path& d) {
  biscuit::assets::Pcm pcm(44100 / 4);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.01f * float(std::sin(i * 0.06));
  biscuit::assets::WriteMp3(pcm, 44100, d / "Drop.mp3", 64);
}
// A loop that ends in a short silence: a gap every time it comes round.
void GappedLoop(const fs::path& d) {
  biscuit::assets::Pcm pcm;
  int rate = 0;
  ASSERT_TRUE(biscuit::assets::DecodeMp3(d / "Dryer.mp3", &pcm, &rate));
  std::fill(pcm.end() - rate / 10, pcm.end(), 0.f);
  biscuit::assets::WriteMp3(pcm, rate, d / "Dryer.mp3", 64);
}
// A loop whose end does not meet its start.
void ClickingLoop(const fs::path& d) {
  biscuit::assets::Pcm pcm(44100 * 2);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.3f * float(std::sin(i * 0.0123));
  biscuit::assets::WriteMp3(pcm, 44100, d / "HairTrimmer.mp3", 64);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, CheckTool,
    ::testing::Values(Damage{"RemovedSound", RemoveSound, "missing: Tap Button New.mp3"},
                      Damage{"RemovedPicture", RemovePicture, "missing: images/arrow.png"},
                      Damage{"ResizedPicture", ResizePicture, "wrong size: BV_ProgressStar.png"},
                      Damage{"Resized2xPicture", Resize2xPicture,
                             "wrong size: images-2x/arrow.png is 56x72, expected 112x144"},
                      Damage{"UnknownFile", AddUnknown, "unknown: images/Stray.png"},
                      Damage{"NotAPng", BreakPng, "not a PNG: home.png"},
                      Damage{"SameSound", SameSound, "same file: "},
                      Damage{"SamePicture", SamePicture,
                             "same picture: BV_Germs1.png and BV_Germs2.png"},
                      Damage{"QuietSound", QuietSound, "loudness: Drop.mp3"},
                      Damage{"GappedLoop", GappedLoop, "loop seam: Dryer.mp3: silence"},
                      Damage{"ClickingLoop", ClickingLoop, "loop seam: HairTrimmer.mp3: click"}),
    [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

TEST(ContactTool, WritesOneSheetPerScene) {
  TempDir out("contact");
  ASSERT_EQ(RunTool("contact '" + kPack.string() + "' '" + out.path().string() + "'"), 0);
  for (const char* scene : {"BV", "CV", "DH", "EV", "SV", "Dressup", "Craft", "Paint"}) {
    fs::path sheet = out.path() / (std::string("contact_") + scene + ".png");
    int w = 0, h = 0;
    EXPECT_TRUE(biscuit::assets::PngSize(sheet, &w, &h)) << sheet;
    EXPECT_GT(w * h, 0) << sheet;
  }
}

}  // namespace

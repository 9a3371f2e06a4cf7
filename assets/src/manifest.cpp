// Reading the manifest and checking an asset directory against it.
#include <algorithm>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

#include "audio.h"
#include "pack.h"

namespace biscuit::assets {
namespace fs = std::filesystem;

namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cols;
  std::string cur;
  for (char c : line) {
    if (c == '\t') {
      cols.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c;
    }
  }
  cols.push_back(cur);
  return cols;
}

int ToInt(const std::string& s) { return s.empty() ? 0 : std::stoi(s); }
double ToDouble(const std::string& s) { return s.empty() ? 0 : std::stod(s); }

}  // namespace

std::vector<Entry> LoadManifest(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read manifest " + path.string());
  std::vector<Entry> out;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (header) {
      header = false;
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    auto c = SplitTabs(line);
    if (c.size() < 6) throw std::runtime_error("bad manifest line: " + line);
    Entry e{c[0], c[1], ToInt(c[2]), ToInt(c[3]), ToDouble(c[4]), c[5]};
    out.push_back(std::move(e));
  }
  return out;
}

fs::path PackPath(const fs::path& root, const Entry& e) {
  if (e.kind == "picture" || e.kind == "particles") return root / "images" / e.file;
  if (e.kind == "font" || e.kind == "licence") return root / "fonts" / e.file;
  return root / e.file;
}

fs::path DensePath(const fs::path& root, const Entry& e) { return root / kDenseFolder / e.file; }

bool PngSize(const fs::path& p, int* w, int* h) {
  std::ifstream in(p, std::ios::binary);
  unsigned char b[24] = {};
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i)
    if (b[i] != sig[i]) return false;
  auto be = [&](int o) { return (b[o] << 24) | (b[o + 1] << 16) | (b[o + 2] << 8) | b[o + 3]; };
  *w = be(16);
  *h = be(20);
  return true;
}

namespace {

std::string Db(double v) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(1) << v << " dBFS";
  return s.str();
}

// A sound's length, loudness, peak and, for loops, its join.
void CheckSound(const Entry& e, const fs::path& p, std::vector<std::string>* problems) {
  Pcm pcm;
  int rate = 0;
  if (!DecodeMp3(p, &pcm, &rate) || rate <= 0) {
    problems->push_back("not an MP3: " + e.file);
    return;
  }
  const double sec = double(pcm.size()) / rate;
  const bool loop = e.what.find("seamless") != std::string::npos;
  const bool music = e.file.find("BGM") != std::string::npos;
  std::ostringstream len;
  len << std::fixed << std::setprecision(2) << sec << " s, expected " << e.seconds << " s";
  if (loop ? std::abs(sec - e.seconds) > 0.03 : sec > e.seconds + 0.05)
    problems->push_back("wrong length: " + e.file + " is " + len.str());
  const Levels l = Measure(pcm, rate);
  const double want = music ? kMusicRmsDb : kEffectRmsDb;
  if (std::abs(l.rmsDb - want) > kLoudnessToleranceDb)
    problems->push_back("loudness: " + e.file + " is " + Db(l.rmsDb) + ", expected " + Db(want));
  if (l.peakDb > kPeakLimitDb) problems->push_back("peak: " + e.file + " reaches " + Db(l.peakDb));
  if (loop) {
    std::string seam = SeamProblem(pcm, rate, !music);
    if (!seam.empty()) problems->push_back("loop seam: " + e.file + ": " + seam);
  }
}

// Pictures that are one picture on purpose. Two names may share a file when both match one
// rule's pattern and give the same key (the rule's format applied to the name); any other two
// pictures that are the same file are a mistake (an item that looks like another, a choice
// that changes nothing).
struct SameOnPurpose {
  const char* pattern;
  const char* key;
};
constexpr SameOnPurpose kSameOnPurpose[] = {
    // The craft corner's items are the same for the cat and the dog.
    {R"(Craft_(UseItem|ThumbItem)_(?:Cat|Dog)(.*))", "$1$2"},
    // Every nail looks the same, long and clipped.
    {R"(CV_Nail[0-9]+_([0-9]+)\.png)", "$1"},
    // Healed bones are all cream.
    {R"(Surgery_BoneUse[0-9]+\.png)", ""},
    // Soap and sponge raise the same bubbles.
    {R"(BV_(ShopBubble[0-9]+|SpunchBubble)\.png)", ""},
    // The lit tool plate is warm yellow in every scene.
    {R"((BV_PanelBtn2|CV_ToolBtn2|DH_Btn2|EV_Btn2|SV_Btn1|Surgery_Btn2)\.png)", ""},
    // The bath's dirt is the dirt the vet plucks.
    {R"((?:BV_BodyDirt|CV_PluckerDirt)([0-9]+)\.png)", "$1"},
    // Tools the vet and the surgery share.
    {R"(CV_MainIcon2\.png|Surgery_ToolThumb4\.png)", ""},
    {R"(CV_MainIcon3\.png|Surgery_ToolThumb5\.png)", ""},
    {R"(CV_UseTool2\.png|Surgery_UseTool4\.png)", ""},
    {R"(CV_RedHead\.png|Surgery_RedHead\.png)", ""},
    // A cake ingredient's button shows the ingredient the hand takes.
    {R"(EV_Cake_(?:Use)?Tool([0-9]+)\.png)", "$1"},
    // One shine lies over every hairstyle's cap; the flying copy is the hairstyle itself.
    {R"(SV_UseItem3_[0-9]+_1\.png)", ""},
    {R"((?:SV_MoveHair_|SV_UseItem3_)([0-9]+)\.png)", "$1"},
    // Trimmed tufts come in two looks; water drips alike; both brushes take colour alike.
    {R"(SV_TrimmerHair[0-9]+\.png)", ""},
    {R"(DH_WaterSplash[0-9]+\.png)", ""},
    {R"(Paint_Brush[0-9]+_Color\.png)", ""},
};

bool SameOnPurposePair(const std::string& a, const std::string& b) {
  static const std::vector<std::regex> rules = [] {
    std::vector<std::regex> v;
    for (const auto& r : kSameOnPurpose) v.emplace_back(r.pattern);
    return v;
  }();
  for (size_t i = 0; i < rules.size(); ++i)
    if (std::regex_match(a, rules[i]) && std::regex_match(b, rules[i]) &&
        std::regex_replace(a, rules[i], kSameOnPurpose[i].key) ==
            std::regex_replace(b, rules[i], kSameOnPurpose[i].key))
      return true;
  return false;
}

void CheckPictureSize(const std::string& name, const fs::path& p, int width, int height,
                      std::vector<std::string>* problems) {
  int w = 0, h = 0;
  if (!PngSize(p, &w, &h)) {
    problems->push_back("not a PNG: " + name);
  } else if (w != width || h != height) {
    std::ostringstream s;
    s << "wrong size: " << name << " is " << w << "x" << h << ", expected " << width << "x"
      << height;
    problems->push_back(s.str());
  }
}

}  // namespace

std::vector<std::string> CheckPack(const std::vector<Entry>& manifest, const fs::path& dir) {
  std::vector<std::string> problems;
  std::set<fs::path> expected;
  // Every sound the game names is its own file: two names never carry the same sound (where the
  // game wants one sound twice it names the same file twice). So is every picture, but for the
  // ones that are the same on purpose.
  std::map<std::string, std::string> soundByContent;
  std::map<std::string, std::vector<std::string>> pictureByContent;
  std::error_code dirEc;
  const bool dense = fs::is_directory(dir / kDenseFolder, dirEc);
  for (const auto& e : manifest) {
    if (e.kind == "runtime") continue;  // written by the game itself
    fs::path p = PackPath(dir, e);
    expected.insert(p.lexically_normal());
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) {
      problems.push_back("missing: " + fs::relative(p, dir).string());
      continue;
    }
    if (fs::file_size(p, ec) == 0) problems.push_back("empty: " + e.file);
    if (e.kind == "sound") {
      std::ifstream in(p, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      auto [it, fresh] = soundByContent.emplace(bytes, e.file);
      if (!fresh) problems.push_back("same file: " + it->second + " and " + e.file);
      CheckSound(e, p, &problems);
    }
    if (e.kind == "picture") {
      CheckPictureSize(e.file, p, e.width, e.height, &problems);
      std::ifstream in(p, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      auto& same = pictureByContent[bytes];
      for (const std::string& other : same)
        if (!SameOnPurposePair(other, e.file)) {
          problems.push_back("same picture: " + other + " and " + e.file);
          break;
        }
      same.push_back(e.file);
      // The 2x pictures, when the pack has them: every picture, at twice its size.
      if (dense) {
        const fs::path d = DensePath(dir, e);
        expected.insert(d.lexically_normal());
        if (!fs::is_regular_file(d, ec))
          problems.push_back("missing: " + fs::relative(d, dir).string());
        else
          CheckPictureSize(fs::relative(d, dir).string(), d, e.width * kDenseScale,
                           e.height * kDenseScale, &problems);
      }
    }
  }
  std::error_code ec;
  if (fs::is_directory(dir, ec)) {
    std::vector<std::string> unknown;
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         it != fs::recursive_directory_iterator(); ++it) {
      if (!it->is_regular_file()) continue;
      // The pack carries its own manifest: the game checks itself against it at start-up.
      if (it->path().lexically_normal() == (dir / "manifest.tsv").lexically_normal()) continue;
      if (!expected.count(it->path().lexically_normal()))
        unknown.push_back("unknown: " + fs::relative(it->path(), dir).string());
    }
    std::sort(unknown.begin(), unknown.end());
    problems.insert(problems.end(), unknown.begin(), unknown.end());
  } else {
    problems.insert(problems.begin(), "not a directory: " + dir.string());
  }
  return problems;
}

}  // namespace biscuit::assets

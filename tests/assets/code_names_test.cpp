// Every asset name the game's code loads is in the manifest, so a typo in code is caught here
// rather than by a picture that silently does not show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::set<std::string> manifestNames() {
  std::set<std::string> names;
  std::ifstream in(BISCUIT_ASSETS_MANIFEST);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    names.insert(line.substr(0, line.find('\t')));
  }
  return names;
}

// A printf-style name ("Sparkle_S_%d.mp3") as a pattern over file names.
std::regex patternOf(const std::string& literal) {
  std::string re;
  for (size_t i = 0; i < literal.size(); ++i) {
    char c = literal[i];
    if (c == '%' && i + 1 < literal.size() && literal[i + 1] == 'd') {
      re += "[0-9]+";
      ++i;
    } else if (std::isalnum(static_cast<unsigned char>(c))) {
      re += c;
    } else {
      re += '\\';
      re += c;
    }
  }
  return std::regex(re);
}

TEST(CodeNames, EveryAssetTheGameLoadsIsInTheManifest) {
  const auto names = manifestNames();
  ASSERT_GT(names.size(), 100u);
  const std::regex literal(R"re("([^"\\]*\.(png|mp3|plist|ttf))")re");
  size_t checked = 0;
  for (const char* dir : {"app", "kit", "screens", "activities"}) {
    auto root = std::filesystem::path(BISCUIT_SOURCE_DIR) / dir;
    if (!std::filesystem::exists(root)) continue;
    for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      std::string src = text.str();
      for (std::sregex_iterator it(src.begin(), src.end(), literal), end; it != end; ++it) {
        std::string name = (*it)[1];
        // A bare extension or a suffix joined to a number at run time is not a whole name.
        if (name.empty() || name[0] == '.' || name[0] == '_' || name.find('/') != std::string::npos)
          continue;
        ++checked;
        if (name.find("%d") != std::string::npos) {
          auto re = patternOf(name);
          bool any = false;
          for (auto& n : names) any = any || std::regex_match(n, re);
          EXPECT_TRUE(any) << entry.path() << ": no file matches " << name;
        } else {
          EXPECT_TRUE(names.count(name))
              << entry.path() << ": " << name << " is not in the manifest";
        }
      }
    }
  }
  EXPECT_GT(checked, 30u);
}

}  // namespace

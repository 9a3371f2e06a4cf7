// The layers of the game, read from the sources: engine <- app <- kit <- activities, screens <-
// game <- host. A file includes only its own layer and the ones below; an activity includes no
// other activity and no screen, a screen no other screen; and no chain of includes comes back
// to where it started.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = BISCUIT_SOURCE_DIR;

// Layer of a source path relative to the root ("kit/tool_tray.h"), or none for files outside
// the game's layers (tests, benchmarks, the art generator).
std::optional<int> layerOf(const std::string& path) {
  static const std::pair<const char*, int> kLayers[] = {
      {"engine/", 0},  {"app/", 1},  {"kit/", 2},  {"activities/", 3},
      {"screens/", 3}, {"game/", 4}, {"host/", 5},
  };
  for (const auto& [prefix, layer] : kLayers)
    if (path.starts_with(prefix)) return layer;
  return std::nullopt;
}

// What a file of the middle layer may see of that layer: an activity its own folder, a screen
// its own header and source.
std::string unitOf(const std::string& path) {
  if (path.starts_with("activities/")) return path.substr(0, path.find('/', 11));
  if (path.starts_with("screens/")) return fs::path(path).replace_extension().string();
  return {};
}

struct Source {
  std::string path;
  std::vector<std::string> includes;  // quoted includes that name a file of the tree
};

std::vector<Source> readSources() {
  std::vector<Source> out;
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  for (const char* top : {"engine", "app", "kit", "activities", "screens", "game", "host"}) {
    if (!fs::exists(kRoot / top)) continue;
    for (const auto& e : fs::recursive_directory_iterator(kRoot / top)) {
      auto ext = e.path().extension();
      if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      Source s;
      s.path = fs::relative(e.path(), kRoot).generic_string();
      std::ifstream in(e.path());
      std::string line;
      std::smatch m;
      while (std::getline(in, line)) {
        if (!std::regex_search(line, m, kInclude)) continue;
        std::string inc = m[1];
        // Includes relative to the file's own folder are named from the root.
        if (!fs::exists(kRoot / inc) && fs::exists(e.path().parent_path() / inc))
          inc = fs::relative(e.path().parent_path() / inc, kRoot).generic_string();
        if (fs::exists(kRoot / inc)) s.includes.push_back(inc);
      }
      out.push_back(std::move(s));
    }
  }
  return out;
}

// Why an include of `to` from `from` breaks the layers, or "" when it does not.
std::string breach(const std::string& from, const std::string& to) {
  auto lf = layerOf(from), lt = layerOf(to);
  if (!lf) return "";
  if (!lt) return "includes a file outside the game's layers";
  if (*lt > *lf) return "includes a higher layer";
  if (*lt == 3 && *lf == 3 && unitOf(from) != unitOf(to))
    return "includes another activity's or screen's file";
  return "";
}

TEST(LayersTest, BreachesAreRecognised) {
  struct Case {
    const char* from;
    const char* to;
    bool breaks;
  };
  const Case cases[] = {
      {"kit/tool_tray.cpp", "engine/core/node.h", false},
      {"kit/setting_panel.cpp", "app/routes.h", false},
      {"kit/setting_panel.cpp", "game/levels.h", true},
      {"app/routes.cpp", "screens/level_screen.h", true},
      {"engine/core/node.cpp", "app/globals.h", true},
      {"activities/bath/bath_view.cpp", "activities/bath/bath_tables.h", false},
      {"activities/bath/bath_view.cpp", "activities/dressup/dressup_tables.h", true},
      {"activities/bath/bath_view.cpp", "screens/level_screen.h", true},
      {"screens/main_screen.cpp", "screens/main_screen.h", false},
      {"screens/main_screen.cpp", "screens/level_screen.h", true},
      {"game/levels.cpp", "activities/bath/bath_view.h", false},
      {"host/options.cpp", "game/levels.h", false},
      {"game/levels.cpp", "host/options.h", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(!breach(c.from, c.to).empty(), c.breaks) << c.from << " -> " << c.to;
}

TEST(LayersTest, EveryIncludeGoesDownTheLayers) {
  std::vector<Source> sources = readSources();
  ASSERT_GT(sources.size(), 50u) << "the sources were not found under " << kRoot;
  for (const Source& s : sources)
    for (const std::string& inc : s.includes)
      if (std::string why = breach(s.path, inc); !why.empty())
        ADD_FAILURE() << s.path << " " << why << ": " << inc;
}

TEST(LayersTest, NoIncludeChainComesBackToItsStart) {
  std::map<std::string, std::vector<std::string>> graph;
  for (const Source& s : readSources()) graph[s.path] = s.includes;
  // Depth-first, marking files on the current chain; a file met again on the chain is a loop.
  std::map<std::string, int> state;  // 1 on the chain, 2 done
  std::vector<std::string> chain;
  std::function<void(const std::string&)> visit = [&](const std::string& f) {
    state[f] = 1;
    chain.push_back(f);
    for (const std::string& next : graph[f]) {
      if (state[next] == 1) {
        std::string loop;
        for (auto it = std::find(chain.begin(), chain.end(), next); it != chain.end(); ++it)
          loop += *it + " -> ";
        ADD_FAILURE() << "include loop: " << loop << next;
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    chain.pop_back();
    state[f] = 2;
  };
  for (const auto& [file, includes] : graph)
    if (state[file] == 0) visit(file);
}

}  // namespace

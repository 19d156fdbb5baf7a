// Who may include whom, read from the source tree: the executable sees the game through
// game/game.h alone, the platform layer knows nothing of the game, and no two folders of the
// game include each other, however long the way round.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = TIGHT_SPOT_SOURCE_DIR;

struct Inclusion {
  std::string file;  // relative to the source tree
  std::string header;
};

// Every game or platform header the files under `folder` include.
std::vector<Inclusion> inclusionsUnder(const std::string& folder) {
  static const std::regex include(R"re(^\s*#\s*include\s*"((game|platform)/[^"]+)")re");
  std::vector<Inclusion> found;
  for (const auto& entry : fs::recursive_directory_iterator(kSourceDir / folder)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) {
      continue;
    }
    std::ifstream in(entry.path());
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
      if (std::regex_search(line, match, include)) {
        found.push_back({fs::relative(entry.path(), kSourceDir).generic_string(), match[1]});
      }
    }
  }
  return found;
}

// "game/vehicle/car_controller.h" -> "vehicle"; a file at the top of game/ has no folder.
std::string gameFolderOf(const std::string& path) {
  const std::string prefix = "game/";
  std::size_t slash = path.find('/', prefix.size());
  return slash == std::string::npos ? "" : path.substr(prefix.size(), slash - prefix.size());
}

TEST(IncludeLayersTest, TheExecutableSeesTheGameThroughGameHAlone) {
  for (const Inclusion& inclusion : inclusionsUnder("app")) {
    if (inclusion.header.starts_with("game/")) {
      EXPECT_EQ(inclusion.header, "game/game.h") << inclusion.file;
    }
  }
}

TEST(IncludeLayersTest, ThePlatformIncludesNothingOfTheGame) {
  for (const Inclusion& inclusion : inclusionsUnder("platform")) {
    EXPECT_FALSE(inclusion.header.starts_with("game/"))
        << inclusion.file << " includes " << inclusion.header;
  }
}

TEST(IncludeLayersTest, NoGameFolderIncludesAFolderThatIncludesItBack) {
  std::map<std::string, std::set<std::string>> includes;  // folder -> folders it includes
  std::map<std::pair<std::string, std::string>, std::string> example;
  for (const Inclusion& inclusion : inclusionsUnder("game")) {
    std::string from = gameFolderOf(inclusion.file);
    if (!inclusion.header.starts_with("game/") || from.empty()) {
      continue;
    }
    std::string to = gameFolderOf(inclusion.header);
    if (!to.empty() && to != from) {
      includes[from].insert(to);
      example.try_emplace({from, to}, inclusion.file + " includes " + inclusion.header);
    }
  }
  ASSERT_FALSE(includes.empty()) << "no game folder found under " << kSourceDir;
  for (const auto& [folder, direct] : includes) {
    for (const std::string& to : direct) {
      // Every folder reachable from `to`; finding `folder` among them is a cycle.
      std::set<std::string> reached;
      std::vector<std::string> toVisit{to};
      while (!toVisit.empty()) {
        std::string next = toVisit.back();
        toVisit.pop_back();
        auto onward = includes.find(next);
        if (reached.insert(next).second && onward != includes.end()) {
          toVisit.insert(toVisit.end(), onward->second.begin(), onward->second.end());
        }
      }
      EXPECT_FALSE(reached.count(folder))
          << folder << " includes " << to << " (" << example[{folder, to}]
          << "), from which includes lead back to " << folder;
    }
  }
}

}  // namespace

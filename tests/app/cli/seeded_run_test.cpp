// The run's one seed through the executable: a recording carries it, and its replay draws what
// the recorded run drew.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "tests/app/executable_run.h"

namespace {

using executable_run::run;
using executable_run::RunResult;

// On the menu with the picture of another of our games on show (drawn at start), the picture
// and the icon button (drawn again every 3 s) are tapped: each opens the page of the game it
// shows, so the log lists every draw.
constexpr const char* kTaps = R"({"events": [
  {"at": 1.0, "press": "AdImage"},
  {"at": 1.5, "press": "InAppPromotion"},
  {"at": 4.5, "press": "InAppPromotion"},
  {"at": 7.5, "press": "InAppPromotion"},
  {"at": 10.5, "press": "InAppPromotion"}
]})";
constexpr const char* kOpened = "links: opening ";

class SeededRunTest : public executable_run::DataFolderTest<> {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    std::ofstream(dataDir / "taps.json") << kTaps;
  }

  // The links opened on a fresh store by a menu run with `arguments`, one a line.
  std::string linksOpened(const std::string& arguments) {
    std::filesystem::path store = dataDir / ("store" + std::to_string(++runs_));
    RunResult r =
        run("--headless --scene 'MainMenu - Baked' --set CentralAdPref=1 --seconds 11 "
            "--report - --data-dir '" +
            store.string() + "' " + arguments);
    EXPECT_EQ(r.status, 0) << r.out;
    lastOutput = r.out;
    std::istringstream lines(r.out);
    std::string links;
    for (std::string line; std::getline(lines, line);) {
      if (auto at = line.find(kOpened); at != std::string::npos) {
        links += line.substr(at + std::string(kOpened).size()) + "\n";
      }
    }
    return links;
  }

  std::string taps() const { return "--inputs '" + (dataDir / "taps.json").string() + "'"; }

  std::string lastOutput;

 private:
  int runs_ = 0;
};

TEST_F(SeededRunTest, ARecordedRunWithPromotionDrawsReplaysThemIdentically) {
  std::string recording = (dataDir / "recorded.json").string();
  std::string recorded = linksOpened(taps() + " --seed 3 --record '" + recording + "'");
  ASSERT_EQ(std::count(recorded.begin(), recorded.end(), '\n'), 5) << lastOutput;

  std::ifstream file(recording);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.rfind("{\"seed\": 3, \"events\": [", 0), 0u) << text;

  EXPECT_EQ(linksOpened("--inputs '" + recording + "'"), recorded)
      << "the replay takes the recording's seed";
  EXPECT_NE(lastOutput.find("\"seed\": 3, "), std::string::npos) << lastOutput;
}

TEST_F(SeededRunTest, TheSeedAloneDecidesTheDraws) {
  std::string first = linksOpened(taps() + " --seed 1");
  EXPECT_EQ(linksOpened(taps() + " --seed 1"), first);
  std::set<std::string> drawn{first};
  for (int seed = 2; seed <= 4; ++seed) {
    drawn.insert(linksOpened(taps() + " --seed " + std::to_string(seed)));
  }
  EXPECT_GT(drawn.size(), 1u) << "four seeds, one set of draws";
  // --seed outweighs the input file's own.
  std::string recording = (dataDir / "seed2.json").string();
  linksOpened(taps() + " --seed 2 --record '" + recording + "'");
  EXPECT_EQ(linksOpened("--inputs '" + recording + "' --seed 1"), first);
}

TEST_F(SeededRunTest, ARunGivenNoSeedReportsTheOneItDrewFrom) {
  linksOpened("");
  EXPECT_NE(lastOutput.find("\"seed\": "), std::string::npos) << lastOutput;
}

}  // namespace

// The autopilot, started with --autopilot on a store where the previous level is complete and
// the tutorials are seen, parks the car with three stars by the player's own buttons; its
// recording replays the same run.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/app/executable_run.h"

namespace {

struct LevelRun {
  int level;
  const char* car;
};

std::string twoDigits(int number) {
  return (number < 10 ? "0" : "") + std::to_string(number);
}

class AutopilotRun : public executable_run::DataFolderTest<::testing::TestWithParam<LevelRun>> {
 protected:
  static constexpr int kSecondsCap = 120;

  std::string play(const LevelRun& run, const std::string& how) const {
    std::string previous =
        run.level > 1 ? " --set LEVEL" + twoDigits(run.level - 1) + "=1" : std::string();
    executable_run::RunResult result = executable_run::run(
        "--headless --level " + std::to_string(run.level) + " " + how + " --until-end --seconds " +
        std::to_string(kSecondsCap) + " --report - --data-dir '" + dataDir.string() + "' --log '" +
        (dataDir / "log.txt").string() + "'" + previous +
        " --set Tutorial=1 --set Tutorial1=1 --set Tutorial2=1 --set FallTutorial=1 --set "
        "CurrentCar=" +
        run.car);
    EXPECT_EQ(result.status, 0) << result.out;
    return result.out;
  }
};

constexpr const char* kParkedClean = "\"outcome\": \"won\", \"stars\": 3, \"crashes\": 0";

// Level 1 straight ahead; level 27 backing into the bay after a short pull forward, every car;
// level 30's bay opens onto a strip too narrow for the Mustang to turn into, so it comes the
// long way, over both planks.
TEST_P(AutopilotRun, ParksWithThreeStars) {
  std::string report = play(GetParam(), "--autopilot");
  EXPECT_NE(report.find(kParkedClean), std::string::npos) << report;
  EXPECT_NE(report.find("\"error\": \"\""), std::string::npos) << report;
  if (GetParam().level == 27) {
    EXPECT_TRUE(std::regex_search(report, std::regex("\"direction_changes\": [1-9]"))) << report;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotRun,
                         ::testing::Values(LevelRun{1, "Vantor"}, LevelRun{1, "Jeep"},
                                           LevelRun{1, "Mustang"}, LevelRun{27, "Vantor"},
                                           LevelRun{27, "Jeep"}, LevelRun{27, "Mustang"},
                                           LevelRun{30, "Mustang"}),
                         [](const ::testing::TestParamInfo<LevelRun>& info) {
                           return "Level" + std::to_string(info.param.level) + info.param.car;
                         });

using AutopilotWaits = AutopilotRun;

// Level 6's arm stays shut until the car has crossed its point: the driver stops short of it,
// waits with the brake held, and drives through once it is up.
TEST_F(AutopilotWaits, ForAShutArmInsteadOfCrashing) {
  std::string report = play({6, "Vantor"}, "--autopilot");
  EXPECT_NE(report.find(kParkedClean), std::string::npos) << report;
  EXPECT_TRUE(std::regex_search(report, std::regex("\"waits\": [1-9]"))) << report;
}

using AutopilotRecording = AutopilotRun;

// The recording is an ordinary input file: played back, it drives the same run to the same
// frame and the same final pose.
TEST_F(AutopilotRecording, ReplaysTheSameRun) {
  std::string recording = (dataDir / "run.json").string();
  std::string driven = play({7, "Jeep"}, "--autopilot --record '" + recording + "'");
  std::filesystem::remove(dataDir / "progress.db");
  std::string replayed = play({7, "Jeep"}, "--inputs '" + recording + "'");
  ASSERT_NE(driven.find(kParkedClean), std::string::npos) << driven;
  // Everything up to the autopilot's own summary matches.
  std::string drivenRun = driven.substr(driven.find("{\"scene\""));
  drivenRun = drivenRun.substr(0, drivenRun.find(", \"autopilot\""));
  std::string replayedRun = replayed.substr(replayed.find("{\"scene\""));
  replayedRun = replayedRun.substr(0, replayedRun.rfind('}'));
  EXPECT_EQ(drivenRun, replayedRun);
}

}  // namespace

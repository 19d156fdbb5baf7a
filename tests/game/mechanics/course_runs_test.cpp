// The test courses through the executable, headless, each driven by its input file.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/progress_store.h"

namespace {

const std::string kFixtures = TIGHT_SPOT_SOURCE_DIR "/tests/game/mechanics/fixtures/";

class CourseRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tight-spot-course-XXXXXX";
    dataDir = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }

  // Runs a course scene with its input file; the report on standard output, the log in a file.
  std::string run(const std::string& course, const std::string& limits) {
    std::string command =
        std::string("'") + TIGHT_SPOT_EXECUTABLE +
        "' --headless --no-analytics --scene '../../tests/game/mechanics/fixtures/" + course +
        "' --inputs '" + kFixtures + course + "_inputs.json' " + limits + " --data-dir '" +
        dataDir.string() + "' --log '" + (dataDir / "log.txt").string() + "' --report - 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
      return out;
    }
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) {
      out += buffer.data();
    }
    int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    return out;
  }
  std::string log() const {
    std::ifstream in(dataDir / "log.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  int stored(std::string_view key) const {
    return platform::ProgressStore::open(dataDir)->getInt(key, 0);
  }

  std::filesystem::path dataDir;
};

TEST_F(CourseRun, PassTheBarrierPointWaitDriveThroughTheOpeningAndPark) {
  std::string report = run("barrier_course", "--until-end --seconds 30");
  EXPECT_NE(report.find("\"outcome\": \"won\", \"stars\": 3"), std::string::npos) << report;
  EXPECT_NE(log().find("Calling Start Barrier Event"), std::string::npos);
  EXPECT_NE(log().find("Changing Direction To DOwn"), std::string::npos) << "it opened";
}

TEST_F(CourseRun, FallFromThePlankPressRecoveryAndFinish) {
  std::string report = run("plank_course", "--until-end --seconds 30");
  EXPECT_NE(report.find("\"outcome\": \"won\""), std::string::npos) << report;
  EXPECT_EQ(stored("FallTutorial"), 1) << "the recovery control was used";
}

TEST_F(CourseRun, AFloorBlockRisesAndSinksUnderTheStandingCar) {
  std::string report = run("floor_block_course", "--seconds 12");
  EXPECT_NE(report.find("\"outcome\": \"running\""), std::string::npos) << report;
  EXPECT_NE(log().find("Waiting at stage False"), std::string::npos);
}

TEST_F(CourseRun, TheReverseSensorsSeeTheBay) {
  run("reverse_bay_course", "--seconds 3");
  std::string lines = log();
  EXPECT_NE(lines.find(" Obstacles Touching"), std::string::npos);
  EXPECT_NE(lines.find("Sending RightCone"), std::string::npos);
  EXPECT_NE(lines.find("Sending LeftCone"), std::string::npos);
}

}  // namespace

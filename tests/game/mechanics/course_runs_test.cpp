// The test courses through the executable, headless, each driven by its input file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/progress_store.h"
#include "tests/app/executable_run.h"

namespace {

const std::string kFixtures = TIGHT_SPOT_SOURCE_DIR "/tests/game/mechanics/fixtures/";

// The game runs as a separate process, so a test can judge it only by what it leaves behind: exit
// status, report, log and stored progress.
class CourseRun : public executable_run::DataFolderTest<> {
 protected:
  // Runs a course scene with its input file; the report on standard output, the log in a file.
  std::string run(const std::string& course, const std::string& limits) {
    // The log goes into the data folder, where log() picks it up after the run, which leaves
    // standard output to the report.
    executable_run::RunResult result = executable_run::run(
        "--headless --no-analytics --scene '../../tests/game/mechanics/fixtures/" + course +
        "' --inputs '" + kFixtures + course + "_inputs.json' " + limits + " --data-dir '" +
        dataDir.string() + "' --log '" + (dataDir / "log.txt").string() + "' --report -");
    EXPECT_EQ(result.status, 0) << result.out;
    return result.out;
  }
  // A log file that cannot be opened reads as an empty string, so the searches in it fail as
  // ordinary expectations.
  std::string log() const {
    std::ifstream in(dataDir / "log.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The store is opened afresh from the folder, so the value is one the finished run really saved.
  // A missing key reads as 0.
  int stored(std::string_view key) const {
    return platform::ProgressStore::open(dataDir)->getInt(key, 0);
  }
};

TEST_F(CourseRun, PassTheBarrierPointWaitDriveThroughTheOpeningAndPark) {
  std::string report = run("barrier_course", "--until-end --seconds 30");
  // Outcome and stars are searched for as one string, so they must stand next to each other in the
  // report, in this order.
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
  // Without --until-end the run lasts its 12 seconds, and the level must still be undecided then.
  std::string report = run("floor_block_course", "--seconds 12");
  EXPECT_NE(report.find("\"outcome\": \"running\""), std::string::npos) << report;
  EXPECT_NE(log().find("Waiting at stage False"), std::string::npos);
}

TEST_F(CourseRun, TheReverseSensorsSeeTheBay) {
  // The report is not needed here, but run() still checks the exit status.
  run("reverse_bay_course", "--seconds 3");
  std::string lines = log();
  EXPECT_NE(lines.find(" Obstacles Touching"), std::string::npos);
  EXPECT_NE(lines.find("Sending RightCone"), std::string::npos);
  EXPECT_NE(lines.find("Sending LeftCone"), std::string::npos);
}

}  // namespace

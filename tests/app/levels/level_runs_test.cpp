// Each shipped level is fair: its input file, played by the executable on a store where the
// previous level is complete and the tutorials are seen, parks the car with three stars.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/app/executable_run.h"

namespace {

struct LevelRun {
  int level;
  const char* car;
};

std::string twoDigits(int number) {
  return (number < 10 ? "0" : "") + std::to_string(number);
}

std::string inputFile(int level) {
  return std::string(TIGHT_SPOT_SOURCE_DIR) + "/tests/app/levels/level" + twoDigits(level) +
         ".json";
}

// A car whose timings differ from the Vantor's drives the level by its own file,
// levelNN-<lowercase car>.json; the others share levelNN.json.
std::string inputFile(const LevelRun& run) {
  std::string car = run.car;
  std::transform(car.begin(), car.end(), car.begin(),
                 [](unsigned char letter) { return std::tolower(letter); });
  std::string own = std::string(TIGHT_SPOT_SOURCE_DIR) + "/tests/app/levels/level" +
                    twoDigits(run.level) + "-" + car + ".json";
  return std::filesystem::exists(own) ? own : inputFile(run.level);
}

class LevelRunTest : public executable_run::DataFolderTest<::testing::TestWithParam<LevelRun>> {
 protected:
  // Far longer than any level takes: an input file that never ends its level fails its run
  // instead of hanging the suite.
  static constexpr int kSecondsCap = 300;

  // The report on standard output; the log goes to a file so the report stays readable.
  std::string play(const LevelRun& run) const {
    executable_run::RunResult result = executable_run::run(
        "--headless --level " + std::to_string(run.level) + " --inputs '" + inputFile(run) +
        "' --until-end --seconds " + std::to_string(kSecondsCap) + " --report - --data-dir '" +
        dataDir.string() + "' --log '" + (dataDir / "log.txt").string() + "' --set LEVEL" +
        twoDigits(run.level - 1) +
        "=1 --set Tutorial=1 --set Tutorial1=1 --set Tutorial2=1 --set FallTutorial=1 --set "
        "CurrentCar=" +
        run.car);
    EXPECT_EQ(result.status, 0) << result.out;
    return result.out;
  }
};

TEST_P(LevelRunTest, TheInputFileParksWithThreeStars) {
  const LevelRun& run = GetParam();
  std::string report = play(run);
  EXPECT_NE(report.find("\"level\": " + std::to_string(run.level) + ","), std::string::npos)
      << report;
  EXPECT_NE(report.find("\"outcome\": \"won\", \"stars\": 3,"), std::string::npos) << report;
  EXPECT_NE(report.find(std::string("\"name\": \"") + run.car + "\""), std::string::npos) << report;
}

// Every course with every car the player can choose: the Jeep (slowest, tallest) and the
// Mustang (fastest, longest) often need timings of their own.
const LevelRun kLevelRuns[] = {
    {2, "Vantor"},    // the first turn
    {2, "Jeep"},      // the first turn
    {2, "Mustang"},   // the first turn
    {3, "Vantor"},    // reversing into the bay behind
    {3, "Jeep"},      // reversing into the bay behind
    {3, "Mustang"},   // reversing into the bay behind
    {4, "Vantor"},    // a narrow street
    {4, "Jeep"},      // a narrow street
    {4, "Mustang"},   // a narrow street
    {5, "Vantor"},    // the car park aisle
    {5, "Jeep"},      // the car park aisle
    {5, "Mustang"},   // the car park aisle
    {6, "Vantor"},    // the gate
    {6, "Jeep"},      // the gate
    {6, "Mustang"},   // the gate
    {7, "Vantor"},    // backing into a bay
    {7, "Jeep"},      // backing into a bay
    {7, "Mustang"},   // backing into a bay
    {8, "Vantor"},    // the rising blocks
    {8, "Jeep"},      // the rising blocks
    {8, "Mustang"},   // the rising blocks
    {9, "Vantor"},    // the plank, a fall and a reset
    {9, "Jeep"},      // the plank, a fall and a reset
    {9, "Mustang"},   // the plank, a fall and a reset
    {10, "Vantor"},   // the gate and the turn
    {10, "Jeep"},     // the gate and the turn
    {10, "Mustang"},  // the gate and the turn
    {11, "Vantor"},   // the chicane
    {11, "Jeep"},     // the chicane
    {11, "Mustang"},  // the chicane
    {12, "Vantor"},   // out of the garage
    {12, "Jeep"},     // out of the garage
    {12, "Mustang"},  // out of the garage
    {13, "Vantor"},   // backing over the block
    {13, "Jeep"},     // backing over the block
    {13, "Mustang"},  // backing over the block
    {14, "Vantor"},   // the U-turn
    {14, "Jeep"},     // the U-turn
    {14, "Mustang"},  // the U-turn
    {15, "Vantor"},   // the turn onto the plank
    {15, "Jeep"},     // the turn onto the plank
    {15, "Mustang"},  // the turn onto the plank
    {16, "Vantor"},   // the gate and the block
    {16, "Jeep"},     // the gate and the block
    {16, "Mustang"},  // the gate and the block
    {17, "Vantor"},   // parallel parking
    {17, "Jeep"},     // parallel parking
    {17, "Mustang"},  // parallel parking
    {18, "Vantor"},   // the angled bays
    {18, "Jeep"},     // the angled bays
    {18, "Mustang"},  // the angled bays
    {19, "Vantor"},   // backing through the gate
    {19, "Jeep"},     // backing through the gate
    {19, "Mustang"},  // backing through the gate
    {20, "Vantor"},   // the block, the turn and the plank
    {20, "Jeep"},     // the block, the turn and the plank
    {20, "Mustang"},  // the block, the turn and the plank
    {21, "Vantor"},   // the long way round
    {21, "Jeep"},     // the long way round
    {21, "Mustang"},  // the long way round
    {22, "Vantor"},   // the loading dock
    {22, "Jeep"},     // the loading dock
    {22, "Mustang"},  // the loading dock
    {23, "Vantor"},   // backing along the plank
    {23, "Jeep"},     // backing along the plank
    {23, "Mustang"},  // backing along the plank
    {24, "Vantor"},   // the street gate
    {24, "Jeep"},     // the street gate
    {24, "Mustang"},  // the street gate
    {25, "Vantor"},   // the block and the long plank
    {25, "Jeep"},     // the block and the long plank
    {25, "Mustang"},  // the block and the long plank
    {26, "Vantor"},   // the weave
    {26, "Jeep"},     // the weave
    {26, "Mustang"},  // the weave
    {27, "Vantor"},   // the narrow garage
    {27, "Jeep"},     // the narrow garage
    {27, "Mustang"},  // the narrow garage
    {28, "Vantor"},   // the double gate
    {28, "Jeep"},     // the double gate
    {28, "Mustang"},  // the double gate
    {29, "Vantor"},   // the zigzag
    {29, "Jeep"},     // the zigzag
    {29, "Mustang"},  // the zigzag
    {30, "Vantor"},   // two planks and a corner
    {30, "Jeep"},     // two planks and a corner
    {30, "Mustang"},  // two planks and a corner
    {31, "Vantor"},   // backing through the block and the gate
    {31, "Jeep"},     // backing through the block and the gate
    {31, "Mustang"},  // backing through the block and the gate
    {32, "Vantor"},   // parallel parking on the right
    {32, "Jeep"},     // parallel parking on the right
    {32, "Mustang"},  // parallel parking on the right
    {33, "Vantor"},   // three blocks
    {33, "Jeep"},     // three blocks
    {33, "Mustang"},  // three blocks
    {34, "Vantor"},   // out of the market hall and through the gate
    {34, "Jeep"},     // out of the market hall and through the gate
    {34, "Mustang"},  // out of the market hall and through the gate
    {35, "Vantor"},   // the roundabout
    {35, "Jeep"},     // the roundabout
    {35, "Mustang"},  // the roundabout
    {36, "Vantor"},   // the toll bridge
    {36, "Jeep"},     // the toll bridge
    {36, "Mustang"},  // the toll bridge
    {37, "Vantor"},   // backing into a bay on the left
    {37, "Jeep"},     // backing into a bay on the left
    {37, "Mustang"},  // backing into a bay on the left
    {38, "Vantor"},   // the gate and the plank
    {38, "Jeep"},     // the gate and the plank
    {38, "Mustang"},  // the gate and the plank
    {39, "Vantor"},   // the street block
    {39, "Jeep"},     // the street block
    {39, "Mustang"},  // the street block
    {40, "Vantor"},   // the weave and the gate
    {40, "Jeep"},     // the weave and the gate
    {40, "Mustang"},  // the weave and the gate
    {41, "Vantor"},   // the U-turn to the left
    {41, "Jeep"},     // the U-turn to the left
    {41, "Mustang"},  // the U-turn to the left
    {42, "Vantor"},   // the angled bays on the left
    {42, "Jeep"},     // the angled bays on the left
    {42, "Mustang"},  // the angled bays on the left
    {43, "Vantor"},   // backing over the block onto the plank
    {43, "Jeep"},     // backing over the block onto the plank
    {43, "Mustang"},  // backing over the block onto the plank
    {44, "Vantor"},   // the gated street
    {44, "Jeep"},     // the gated street
    {44, "Mustang"},  // the gated street
    {45, "Vantor"},   // the grand finale
    {45, "Jeep"},     // the grand finale
    {45, "Mustang"},  // the grand finale
};

// A layout ships only with its proof: a level with a course file has an input file and a run
// in the table above for each car, and the other way round.
TEST(ShippedLevelsTable, EveryCourseHasItsInputFileAndARunForEachCar) {
  constexpr int kLastLevel = 45;
  constexpr const char* kCars[] = {"Vantor", "Jeep", "Mustang"};
  for (int level = 2; level <= kLastLevel; ++level) {
    bool course =
        std::filesystem::exists(std::string(TIGHT_SPOT_SOURCE_DIR) + "/assets/prefabs/Level" +
                                std::to_string(level) + ".json");
    bool inputs = std::filesystem::exists(inputFile(level));
    EXPECT_EQ(course, inputs) << "level " << level;
    for (const char* car : kCars) {
      bool run = std::any_of(std::begin(kLevelRuns), std::end(kLevelRuns),
                             [level, car](const LevelRun& entry) {
                               return entry.level == level && std::string(entry.car) == car;
                             });
      EXPECT_EQ(course, run) << "level " << level << " with the " << car;
    }
  }
}

// Level 7's Mustang swings its tail close past the parked car beside the bay. The rear sensor box,
// wider than the car, first takes that neighbour for something behind; once it stands beside the
// rear flank the car's cut-off zone holds the sensors off (nothing measured), and when the car has
// backed past it they measure again and find the wall at the back of the bay.
class SensorCutOffRun : public LevelRunTest {};

TEST_F(SensorCutOffRun, TheNeighbourBesideTheTailHoldsTheSensorsOffUntilTheCarIsPast) {
  constexpr LevelRun kRun{7, "Mustang"};
  constexpr const char* kNeighbour = "Car4";
  std::string report = play(kRun);
  ASSERT_NE(report.find("\"outcome\": \"won\", \"stars\": 3,"), std::string::npos) << report;
  std::ifstream log(dataDir / "log.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) {
    lines.push_back(line);
  }
  auto first = [&](const std::string& text, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i) {
      if (lines[i] == "info: " + text) {
        return i;
      }
    }
    return lines.size();
  };
  std::size_t seenBehind = first(std::string("Sending ") + kNeighbour);
  std::size_t off = first(std::string("Sending Sensor Off Event ") + kNeighbour);
  std::size_t on = first("Sending Sensor On Event", off);
  std::size_t measured = first(" Obstacles Touching", on);
  ASSERT_LT(seenBehind, off) << "the rear box reported the neighbour before it came alongside";
  ASSERT_LT(off, on);
  ASSERT_LT(measured, lines.size()) << "measuring again after the neighbour";
  EXPECT_GT(on - off, 5u) << "held off for more than a moment";
  for (std::size_t i = off; i < on; ++i) {
    EXPECT_EQ(lines[i].find("Obstacles Touching"), std::string::npos) << "measured while off";
  }
  EXPECT_EQ(lines[measured + 1], "info: Sending BayBack") << "the wall behind the bay";
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelRunTest, ::testing::ValuesIn(kLevelRuns),
                         [](const ::testing::TestParamInfo<LevelRun>& info) {
                           return "Level" + twoDigits(info.param.level) + info.param.car;
                         });

}  // namespace

// A player's way through the real executable from its menu: Play and a level button start that
// level, a locked level's button does nothing, completing level 1 opens level 2, the back key
// asks before the game ends; and what the menu looks like, drawn offscreen at 1280x720.

#define STB_IMAGE_IMPLEMENTATION
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/executable_run.h"

namespace {

const std::filesystem::path kFixtures = TIGHT_SPOT_SOURCE_DIR "/tests/app/menu";
const std::filesystem::path kShots = MENU_SHOTS_DIR;

using executable_run::kOffscreen;
using executable_run::run;
using executable_run::RunResult;

class MenuFlowTest : public executable_run::DataFolderTest<> {
 protected:
  std::filesystem::path inputs(const std::string& name, const std::string& events) {
    std::filesystem::path file = dataDir / name;
    std::ofstream(file) << R"({"events": [)" << events << "]}";
    return file;
  }
  // The executable with no scene given: it opens on the menu.
  RunResult play(const std::filesystem::path& inputFile, double seconds,
                 const std::string& more = "") {
    return run("--headless --data-dir '" + dataDir.string() + "' --inputs '" + inputFile.string() +
                   "' --seconds " + std::to_string(seconds) + " --report - " + more,
               kOffscreen);
  }
  std::string analytics() {
    std::ifstream file(dataDir / "analytics.jsonl");
    return {std::istreambuf_iterator<char>(file), {}};
  }
};

constexpr const char* kPlayThenLevel = R"(
  {"at": 0.5, "press": "MainMenuPanel/PlayButton"},
  {"at": 1.0, "press": "LevelSelectionPanel/Page1/LevelButton)";

TEST_F(MenuFlowTest, PlayAndTheFirstLevelButtonStartLevelOne) {
  RunResult r = play(inputs("play.json", std::string(kPlayThenLevel) + R"(1"})"), 3);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(R"({"scene": "Scene01", "level": 1, "outcome": "running")"),
            std::string::npos)
      << r.out;
  EXPECT_NE(analytics().find(R"("event": "level_start_v72", "params": {"level_index": 1})"),
            std::string::npos)
      << analytics();
}

TEST_F(MenuFlowTest, ALockedLevelsButtonDoesNothing) {
  RunResult r = play(inputs("locked.json", std::string(kPlayThenLevel) + R"(2"})"), 3);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(R"({"scene": "MainMenu - Baked")"), std::string::npos) << r.out;
  EXPECT_EQ(analytics().find("level_start_v72"), std::string::npos);
}

TEST_F(MenuFlowTest, LevelOneCompletedFromTheMenuOpensLevelTwo) {
  // Level 1's winning drive, the advertisement after it closed, the complete panel's main menu
  // button once it shows, then Play and level 2.
  RunResult r = play(kFixtures / "level1_from_menu.json", 18);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(R"({"scene": "Scene01", "level": 2, "outcome": "running")"),
            std::string::npos)
      << r.out;
  EXPECT_NE(
      analytics().find(
          R"("event": "level_complete_v72", "params": {"level_failed_v72": 0, "level_index": 1})"),
      std::string::npos)
      << analytics();
}

TEST_F(MenuFlowTest, TheBackKeyAsksFirstAndYesEndsTheGame) {
  RunResult r = play(inputs("quit.json", R"(
    {"at": 0.5, "key": "back"},
    {"at": 1.0, "press": "QuitPanel/NoButton"},
    {"at": 1.5, "press": "QuitPanel/YesButton"},
    {"at": 2.0, "key": "back"},
    {"at": 2.5, "press": "QuitPanel/YesButton"})"),
                     10);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("no control \"QuitPanel/YesButton\""), std::string::npos)
      << "No closed the question" << r.out;
  EXPECT_NE(r.out.find(R"("seconds": 2.5)"), std::string::npos) << "Yes quit at once" << r.out;
}

struct Rgb {
  float r, g, b;
};

struct Shot {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  // Pixels passing `test` in the box given in screen pixels from the top left.
  int count(int left, int top, int right, int bottom, const std::function<bool(Rgb)>& test) const {
    int found = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        found += test({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f}) ? 1 : 0;
      }
    }
    return found;
  }
  // How far the brightness in the box strays from its mean: a flat gradient barely does.
  float brightnessSpread(int left, int top, int right, int bottom) const {
    double sum = 0, squares = 0;
    int pixels = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        double light = (0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]) / 255.0;
        sum += light;
        squares += light * light;
        ++pixels;
      }
    }
    double mean = sum / pixels;
    return static_cast<float>(std::sqrt(std::max(squares / pixels - mean * mean, 0.0)));
  }
};

bool near(Rgb c, Rgb want, float tolerance = 0.1f) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}
const auto kPlayGreen = [](Rgb c) { return near(c, {0.24f, 0.66f, 0.29f}); };
const auto kButtonAmber = [](Rgb c) { return near(c, {0.91f, 0.64f, 0.09f}); };
const auto kTitleBlue = [](Rgb c) { return near(c, {0.18f, 0.50f, 0.76f}); };

class MenuScreenTest : public MenuFlowTest {
 protected:
  Shot take(const std::string& name, const std::string& events, double at,
            const std::string& more = "") {
    std::filesystem::create_directories(kShots);
    std::filesystem::path file = kShots / (name + ".png");
    std::filesystem::remove(file);
    RunResult r = run("--windowed 1280x720 --data-dir '" + dataDir.string() + "' --inputs '" +
                          inputs(name + ".json", events).string() + "' --screenshot '" +
                          file.string() + "' --at " + std::to_string(at) + " --seconds " +
                          std::to_string(at + 0.2) + " " + more,
                      kOffscreen);
    Shot shot;
    if (r.out.find("cannot open a window") != std::string::npos) {
      skipReason = r.out;
      return shot;
    }
    EXPECT_EQ(r.status, 0) << r.out;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &shot.width, &shot.height, &channels, 3);
    EXPECT_TRUE(pixels) << r.out;
    if (pixels) {
      shot.rgb.assign(pixels, pixels + static_cast<std::size_t>(shot.width) * shot.height * 3);
      stbi_image_free(pixels);
    }
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 720);
    return shot;
  }
  std::string skipReason;
};

TEST_F(MenuScreenTest, TheMainMenuShowsItsButtonsOnTheRightAndLeavesTheCarParkOpen) {
  Shot shot = take("main_menu", "", 0.5);
  if (!skipReason.empty()) {
    GTEST_SKIP() << "no offscreen GL here: " << skipReason;
  }
  ASSERT_FALSE(shot.rgb.empty());
  EXPECT_GT(shot.count(840, 224, 1200, 328, kPlayGreen), 25000) << "Play";
  EXPECT_GT(shot.count(840, 376, 1200, 456, kButtonAmber), 20000) << "Garage";
  EXPECT_GT(shot.count(400, 34, 880, 140, kTitleBlue), 20000) << "the title banner";
  EXPECT_GT(shot.count(840, 610, 1210, 676,
                       [](Rgb c) {
                         return near(c, {0.18f, 0.5f, 0.76f});
                       }),
            15000)
      << "the more games, privacy and rate buttons";
  // The chosen car on show stands in the middle of the left half, clear of every button.
  EXPECT_GT(
      shot.count(256, 216, 576, 468, [](Rgb c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; }),
      3000)
      << "the red Vantor";
}

// The menu's car park as a person sees it: the neighbours in the row stand on tyres, their bays
// are painted on the asphalt, beyond the lot's fence lie grass and trees, and over the row stands
// a town, not a flat gradient or an asphalt plain running into the haze.
TEST_F(MenuScreenTest, TheMenusCarParkHasCarsOnWheelsPaintedBaysAndATownBeyond) {
  Shot shot = take("main_menu_look", "", 0.5);
  if (!skipReason.empty()) {
    GTEST_SKIP() << "no offscreen GL here: " << skipReason;
  }
  ASSERT_FALSE(shot.rgb.empty());
  auto tyre = [](Rgb c) { return c.r < 0.13f && c.g < 0.13f && c.b < 0.13f; };
  EXPECT_GT(shot.count(170, 355, 250, 405, tyre), 300) << "the white estate's rear wheel";
  auto paint = [](Rgb c) { return c.r > 0.75f && c.g > 0.75f && c.b > 0.7f; };
  EXPECT_GT(shot.count(0, 410, 260, 440, paint), 100) << "the lines of the bays on the left";
  EXPECT_GT(shot.count(750, 380, 790, 460, paint), 200) << "the line beside the yellow car";
  auto green = [](Rgb c) { return c.g > c.r + 0.04f && c.g > c.b + 0.08f; };
  EXPECT_GT(shot.count(0, 200, 820, 290, green), 10000) << "grass and trees behind the row";
  EXPECT_GT(shot.brightnessSpread(0, 0, 380, 170), 0.06f) << "houses above the row";
}

// Open tiles are amber with their number and a tray of three stars, the best rating in gold;
// locked tiles are greyed, with an amber padlock in their top right.
TEST_F(MenuScreenTest, TheLevelSelectionGreysLockedTilesAndShowsTheRatingsOfTheOpenOnes) {
  Shot shot = take("level_selection", R"({"at": 0.3, "press": "MainMenuPanel/PlayButton"})", 0.8,
                   "--set LEVEL01=1 --set StarsOfLevelNo1=2");
  if (!skipReason.empty()) {
    GTEST_SKIP() << "no offscreen GL here: " << skipReason;
  }
  ASSERT_FALSE(shot.rgb.empty());
  const auto lockedGrey = [](Rgb c) { return near(c, {0.34f, 0.36f, 0.41f}, 0.05f); };
  const auto gold = [](Rgb c) { return c.r > 0.85f && c.g > 0.8f && c.b < 0.25f; };
  // The first row of tiles: 120 x 96 each, 130 apart, centred 210 pixels from the top.
  for (int column = 0; column < 5; ++column) {
    int centre = 640 + (column - 2) * 130;
    int amber = shot.count(centre - 56, 166, centre + 56, 254, kButtonAmber);
    int grey = shot.count(centre - 56, 166, centre + 56, 254, lockedGrey);
    if (column < 2) {
      EXPECT_GT(amber, 5000) << "levels 1 and 2 are open";
      EXPECT_LT(grey, 100) << column;
    } else {
      EXPECT_GT(grey, 5000) << "level " << column + 1 << " is locked";
      EXPECT_GT(shot.count(centre + 28, 168, centre + 56, 210, kButtonAmber), 150) << "its padlock";
    }
  }
  // Level 1's tray: its first two stars gold, the third an empty rim; level 2 has none yet.
  auto goldAt = [&](int x) { return shot.count(x - 10, 229, x + 10, 249, gold); };
  EXPECT_GT(goldAt(380 - 30), 120);
  EXPECT_GT(goldAt(380), 120);
  EXPECT_LT(goldAt(380 + 30), 10);
  EXPECT_LT(goldAt(510 - 30), 10);
}

}  // namespace

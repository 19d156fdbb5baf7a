// What the garage shows, taken from the real game drawn through SDL's offscreen driver at
// 1280x720 and checked by the colours found where the car, the name banner, the star total and
// the buttons must be. The pictures stay in the build folder (tests/game/garage/shots).

#define STB_IMAGE_IMPLEMENTATION
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/executable_run.h"

namespace {

const std::filesystem::path kInputs = TIGHT_SPOT_SOURCE_DIR "/tests/game/garage";

struct Rgb {
  float r, g, b;
};
using ColourTest = std::function<bool(Rgb)>;

ColourTest near(Rgb want, float tolerance = 0.1f) {
  return [=](Rgb c) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
  };
}
const ColourTest kCarRed = [](Rgb c) { return c.r > 0.55f && c.g < 0.3f && c.b < 0.3f; };
const ColourTest kJeepGreen = [](Rgb c) { return c.g > c.r && c.g > c.b + 0.1f && c.g > 0.25f; };
const ColourTest kStarGold = [](Rgb c) { return c.r > 0.85f && c.g > 0.75f && c.b < 0.3f; };
const ColourTest kBannerRed = near({0.78f, 0.21f, 0.18f});
const ColourTest kSelectedBlue = near({0.11f, 0.44f, 0.72f});
const ColourTest kUnlockGreen = near({0.18f, 0.62f, 0.24f});
const ColourTest kLockRed = near({0.54f, 0.12f, 0.10f});

struct Shot {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  // Share of the pixels passing `test` in a box given in fractions of the screen, top left first.
  float share(float left, float top, float right, float bottom, const ColourTest& test) const {
    int found = 0, all = 0;
    for (int y = static_cast<int>(top * height); y < static_cast<int>(bottom * height); ++y) {
      for (int x = static_cast<int>(left * width); x < static_cast<int>(right * width); ++x) {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        found += test({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f}) ? 1 : 0;
        ++all;
      }
    }
    return all ? static_cast<float>(found) / all : 0;
  }
};

class GarageScreensTest : public executable_run::DataFolderTest<> {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    std::filesystem::create_directories(kShots);
  }

  Shot take(const std::string& name, const std::string& inputs, double at) {
    std::filesystem::path file = kShots / (name + ".png");
    std::filesystem::remove(file);
    executable_run::RunResult run = executable_run::run(
        "--scene Garage --windowed 1280x720 --no-analytics --data-dir '" + dataDir.string() + "' " +
            inputs + " --screenshot '" + file.string() + "' --at " + std::to_string(at) +
            " --seconds " + std::to_string(at + 0.2),
        executable_run::kOffscreen);
    Shot shot;
    if (run.out.find("cannot open a window") != std::string::npos) {
      skipReason = run.out;
      return shot;
    }
    EXPECT_EQ(run.status, 0) << run.out;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &shot.width, &shot.height, &channels, 3);
    EXPECT_TRUE(pixels) << file << " was not written: " << run.out;
    if (pixels) {
      shot.rgb.assign(pixels, pixels + static_cast<std::size_t>(shot.width) * shot.height * 3);
      stbi_image_free(pixels);
    }
    return shot;
  }

  const std::filesystem::path kShots = GARAGE_SHOTS_DIR;
  std::string skipReason;
};

TEST_F(GarageScreensTest, TheChosenVantorUnderItsBannerWithTheStarTotalAndItsLabel) {
  Shot shot = take("garage_vantor", "", 1.0);
  if (!skipReason.empty()) {
    GTEST_SKIP() << "no offscreen GL here: " << skipReason;
  }
  EXPECT_GT(shot.share(0.35f, 0.4f, 0.65f, 0.7f, kCarRed), 0.12f) << "the red Vantor in the middle";
  EXPECT_GT(shot.share(0.38f, 0.04f, 0.62f, 0.13f, kBannerRed), 0.5f) << "its name banner";
  EXPECT_GT(shot.share(0.82f, 0.06f, 0.87f, 0.13f, kStarGold), 0.2f) << "the star total";
  EXPECT_GT(shot.share(0.38f, 0.83f, 0.62f, 0.93f, kSelectedBlue), 0.5f) << "the chosen label";
  EXPECT_LT(shot.share(0.38f, 0.83f, 0.62f, 0.93f, kUnlockGreen), 0.01f);
}

TEST_F(GarageScreensTest, TheLockedJeepShowsItsLockTheUnlockButtonAndTheStarsMissing) {
  Shot shot =
      take("garage_jeep_locked", "--inputs '" + (kInputs / "jeep_locked.json").string() + "'", 1.5);
  if (!skipReason.empty()) {
    GTEST_SKIP() << "no offscreen GL here: " << skipReason;
  }
  EXPECT_GT(shot.share(0.32f, 0.3f, 0.65f, 0.6f, kJeepGreen), 0.06f) << "the green Jeep";
  EXPECT_LT(shot.share(0.35f, 0.4f, 0.65f, 0.7f, kCarRed), 0.02f) << "the Vantor is put away";
  // The lock badge beside the name, off the car; the unlock button greyed, not green, with a
  // star, since 40 stars are missing.
  EXPECT_GT(shot.share(0.17f, 0.07f, 0.32f, 0.11f, kLockRed), 0.4f) << "the lock";
  EXPECT_LT(shot.share(0.42f, 0.25f, 0.58f, 0.29f, kLockRed), 0.05f) << "nothing over the roof";
  EXPECT_LT(shot.share(0.38f, 0.83f, 0.62f, 0.93f, kUnlockGreen), 0.05f) << "not offered";
  EXPECT_GT(shot.share(0.38f, 0.83f, 0.62f, 0.93f,
                       [](Rgb c) { return std::abs(c.r - 0.36f) < 0.06f && c.b > c.r; }),
            0.4f)
      << "the greyed unlock button";
  EXPECT_GT(shot.share(0.57f, 0.84f, 0.63f, 0.92f, kStarGold), 0.1f) << "its star";
  // The missing stars just over the button, clear of the car; the wall's light strips end above
  // its roof.
  EXPECT_GT(shot.share(0.4f, 0.76f, 0.6f, 0.8f, kStarGold), 0.05f) << "Need 40 MORE";
  EXPECT_LT(shot.share(0.4f, 0.68f, 0.6f, 0.73f, kStarGold), 0.01f)
      << "nothing of it by the wheels";
  const ColourTest stripWhite = [](Rgb c) { return c.r > 0.8f && c.g > 0.85f && c.b > 0.9f; };
  for (float left : {0.37f, 0.6f}) {
    EXPECT_LT(shot.share(left, 0.27f, left + 0.03f, 0.33f, stripWhite), 0.001f) << left;
  }
}

}  // namespace

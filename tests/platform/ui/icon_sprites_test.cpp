#include <gtest/gtest.h>

#include <string>

#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/ui/icon_sprites.h"
#include "platform/ui/sprite.h"

namespace platform {
namespace {

class IconSpriteTest : public ::testing::TestWithParam<std::string_view> {
 protected:
  Engine engine;
  IconSpriteTest() { registerUiAssets(); }
};

// Every icon is a distance field with a shape in it and a margin round it, so that its edge is
// never cut by the picture's border.
TEST_P(IconSpriteTest, IsADistanceFieldWithItsShapeInsideThePicture) {
  auto sprite = AssetLibrary::load<Sprite>(GetParam());
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->shading(), SpriteShading::distanceField);
  const SpritePixels& pixels = sprite->pixels();
  ASSERT_FALSE(pixels.empty());
  ASSERT_EQ(pixels.channels, 1);
  int inside = 0;
  int edgeInside = 0;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      bool in = pixels.data[static_cast<std::size_t>(y * pixels.width + x)] > 127;
      inside += in;
      bool onBorder = x == 0 || y == 0 || x == pixels.width - 1 || y == pixels.height - 1;
      edgeInside += in && onBorder;
    }
  }
  EXPECT_GT(inside, pixels.width * pixels.height / 20);
  EXPECT_LT(inside, pixels.width * pixels.height);
  EXPECT_EQ(edgeInside, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Icons, IconSpriteTest,
    ::testing::Values(icon::kSteeringWheel, icon::kAcceleratorPedal, icon::kBrakePedal,
                      icon::kArrowLeft, icon::kArrowRight, icon::kStar, icon::kGearSlot,
                      icon::kGearKnob, icon::kPause, icon::kPlay, icon::kCamera, icon::kCameraReset,
                      icon::kRestart, icon::kReverse, icon::kReverseArrow, icon::kClose,
                      icon::kCaution, icon::kTilt, icon::kHome, icon::kNext, icon::kClock,
                      icon::kCircle, icon::kLock, icon::kSteeringButtons, icon::kStarOutline,
                      icon::kLockedTile, icon::kCarFromAbove, icon::kBar, icon::kPanel,
                      icon::kBanner),
    [](const auto& info) { return std::string(info.param); });

TEST(IconShapeTest, ArrowsPointTheirWayAndTheStarHasFivePoints) {
  Engine engine;
  registerUiAssets();
  auto value = [](std::string_view name, int x, int y) {
    const SpritePixels& p = AssetLibrary::load<Sprite>(name)->pixels();
    return p.data[static_cast<std::size_t>(y * p.width + x)];
  };
  // Above the shaft, just right of the middle, the right arrow has its head; the left arrow has
  // its head on the other side.
  EXPECT_GT(value(icon::kArrowRight, 76, 92), 127);
  EXPECT_LT(value(icon::kArrowLeft, 76, 92), 128);
  EXPECT_GT(value(icon::kArrowLeft, 51, 92), 127);
  // The star's top point is filled; straight below, between its two lower points, it is not.
  EXPECT_GT(value(icon::kStar, 64, 110), 127);
  EXPECT_LT(value(icon::kStar, 64, 14), 128);
  EXPECT_GT(value(icon::kStar, 64, 64), 127);
}

}  // namespace
}  // namespace platform

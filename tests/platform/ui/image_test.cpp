/*
 * Checks how sprites are found by name under the asset root, and how an image limits its fill
 * amount. The fixture points the shared root at a folder of its own before it registers the
 * assets, and puts the old root back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "tests/platform/ui/ui_fixture.h"

namespace platform {
namespace {

class ImageTest : public UiFixture {
 protected:
  // The running test's name is part of the folder, so two tests of this fixture never share one.
  std::filesystem::path root =
      std::filesystem::path(::testing::TempDir()) /
      (std::string("ui_assets_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::path oldRoot = AssetLibrary::root();

  ImageTest() {
    std::filesystem::create_directories(root / Sprite::kFolder);
    // The content is not a real picture; the lookup test reads only the sprite's name and path.
    std::ofstream(root / Sprite::kFolder / "wheel.png") << "picture";
    AssetLibrary::setRoot(root);
    registerUiAssets();
  }
  ~ImageTest() override {
    // The root is restored first, so it never names a deleted folder.
    AssetLibrary::setRoot(oldRoot);
    std::filesystem::remove_all(root);
  }
};

TEST_F(ImageTest, PicturesAreFoundByNameAndAMissingOneIsReported) {
  auto wheel = AssetLibrary::load<Sprite>("wheel");
  ASSERT_TRUE(wheel);
  EXPECT_EQ(wheel->name(), "wheel");
  EXPECT_EQ(wheel->file(), root / "sprites" / "wheel.png");

  EXPECT_FALSE(AssetLibrary::load<Sprite>("pedal"));
  ASSERT_FALSE(Log::lines().empty());
  EXPECT_NE(Log::lines().back().text.find("'pedal'"), std::string::npos);
}

TEST_F(ImageTest, FillAmountStaysWithinNothingAndAll) {
  Image& bar = makeImage("Bar", at({0, 0}, {10, 100}));
  bar.setType(ImageType::filled);
  bar.setFillMethod(FillMethod::vertical);
  bar.setFillAmount(0.6f);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 0.6f);
  bar.setFillAmount(1.7f);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f);
  bar.setFillAmount(-0.2f);
  EXPECT_FLOAT_EQ(bar.fillAmount(), 0.0f);
}

}  // namespace
}  // namespace platform

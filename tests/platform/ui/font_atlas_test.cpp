/*
 * Opens and bakes the two fonts the renderer names, then hands four unusable paths to the same
 * open call. Each refusal has to give a null font and exactly one log line that contains the path.
 */
#include "platform/ui/font_atlas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/ui/ui_renderer.h"

namespace platform {
namespace {

constexpr int kPixelSize = 32;
constexpr std::size_t kTruncatedBytes = 2048;

TEST(FontFileTest, TheGamesFontsBakeTheirLettersAndAnythingElseIsRefusedWithALine) {
  for (std::string_view file : {UiRenderer::kBoldFontFile, UiRenderer::kRegularFontFile}) {
    auto font = FontFile::open(std::string(file));
    ASSERT_NE(font, nullptr) << file;
    auto atlas = FontAtlas::bake(*font, kPixelSize);
    ASSERT_NE(atlas, nullptr) << file;
    GlyphQuad quad;
    ASSERT_TRUE(atlas->glyph(U'W', quad)) << file;
    // W is a wide letter, so its advance has to pass half the pixel size, which is 16 here.
    EXPECT_GT(quad.advance, kPixelSize / 2) << file;
    EXPECT_GT(quad.top, quad.bottom) << file;
  }

  const std::filesystem::path notAFont =
      std::filesystem::temp_directory_path() / "tight-spot-font-test-not-a-font.ttf";
  std::ofstream(notAFont) << "these bytes are no font";
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / "tight-spot-font-test-empty.ttf";
  // The braces matter: with parentheses this would declare a variable called empty instead of
  // creating the file.
  std::ofstream{empty};
  // The game's own font cut short: its directory is whole, its tables lie past the end.
  const std::filesystem::path truncated =
      std::filesystem::temp_directory_path() / "tight-spot-font-test-truncated.ttf";
  {
    // The block closes the streams before the loop opens the truncated copy.
    std::ifstream whole{std::string(UiRenderer::kBoldFontFile), std::ios::binary};
    std::string start(kTruncatedBytes, '\0');
    whole.read(start.data(), static_cast<std::streamsize>(start.size()));
    std::ofstream(truncated, std::ios::binary) << start;
  }
  for (const std::filesystem::path& file :
       {notAFont, empty, truncated, std::filesystem::path("/no/such/folder/font.ttf")}) {
    // The log is emptied for each file, so the single line counted below can only come from this
    // refusal.
    Log::clear();
    EXPECT_EQ(FontFile::open(file), nullptr) << file;
    ASSERT_EQ(Log::lines().size(), 1u) << file;
    EXPECT_NE(Log::lines()[0].text.find(file.string()), std::string::npos) << file;
  }
  std::filesystem::remove(notAFont);
  std::filesystem::remove(empty);
  std::filesystem::remove(truncated);
}

}  // namespace
}  // namespace platform

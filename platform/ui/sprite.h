#pragma once

// Pictures shown by images. A scene names a picture; its file is sprites/<name>.png under the
// asset folder, read when it is first drawn. Pictures made in code are registered with
// AssetLibrary::add under kAssetKind; their pixels are made when first drawn, so a headless run
// never pays for them.
//
// A picture is either plain colours or a distance field: one channel holding, for each pixel,
// how far it is from the shape's edge (0.5 on the edge, more inside). A distance field is drawn
// in the image's colour and stays sharp however large it is shown; the game's icons are drawn
// that way (icon_sprites.h).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"

namespace platform {

enum class SpriteShading { picture, distanceField };

// Rows run bottom to top; one byte a pixel for a distance field, four (RGBA) for a picture.
struct SpritePixels {
  int width = 0;
  int height = 0;
  int channels = 4;
  std::vector<std::uint8_t> data;

  bool empty() const { return width <= 0 || height <= 0; }
};

// Edges that keep their size when a sliced image is stretched, in the picture's pixels.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;

  bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

class Sprite final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "Sprite";
  static constexpr std::string_view kFolder = "sprites";
  static constexpr std::string_view kExtension = ".png";

  using PixelMaker = std::function<void(SpritePixels& pixels)>;

  Sprite() = default;
  explicit Sprite(std::filesystem::path file) : file_(std::move(file)) {}
  // A picture made in code; `make` fills the pixels the first time they are needed.
  Sprite(SpriteShading shading, PixelMaker make) : shading_(shading), make_(std::move(make)) {}

  // Empty for a picture made in code.
  const std::filesystem::path& file() const { return file_; }
  SpriteShading shading() const { return shading_; }

  // Made or read on the first call; empty (with one log line) when the file cannot be read.
  const SpritePixels& pixels() const;

  const SpriteBorder& border() const { return border_; }
  void setBorder(SpriteBorder border) { border_ = border; }
  // Picture pixels to a canvas unit, for the borders of sliced images.
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  void setPixelsPerUnit(float pixels) { pixelsPerUnit_ = pixels > 0 ? pixels : 1.0f; }

 private:
  std::filesystem::path file_;
  SpriteShading shading_ = SpriteShading::picture;
  PixelMaker make_;
  SpriteBorder border_;
  float pixelsPerUnit_ = 1;
  mutable SpritePixels pixels_;
  mutable bool made_ = false;
};

// Lets scene files name pictures, the game's icons among them; called by every image, so
// nobody else needs to.
void registerUiAssets();

}  // namespace platform

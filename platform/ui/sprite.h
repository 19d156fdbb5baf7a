#pragma once

// Pictures shown by images. A scene names a picture; its file is sprites/<name>.png under the
// asset folder. Pictures made in code are registered with AssetLibrary::add under kAssetKind.

#include <filesystem>
#include <string_view>

#include "platform/core/asset.h"

namespace platform {

class Sprite final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "Sprite";
  static constexpr std::string_view kFolder = "sprites";
  static constexpr std::string_view kExtension = ".png";

  Sprite() = default;
  explicit Sprite(std::filesystem::path file) : file_(std::move(file)) {}

  // Empty for a picture made in code.
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

// Lets scene files name pictures; called by every image, so nobody else needs to.
void registerUiAssets();

}  // namespace platform

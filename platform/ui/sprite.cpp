/*
 * Loads picture pixels on demand and teaches the asset library to find pictures by name. A lookup
 * only checks that the file exists and wraps its path in a Sprite; decoding waits until pixels()
 * is first called, which then keeps the result. A sprite with a maker function fills its pixels
 * from that instead of a file.
 */
#include "platform/ui/sprite.h"

#include <stb_image.h>

#include <cstring>
#include <string>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/quoted_text.h"
#include "platform/ui/icon_sprites.h"

namespace platform {
namespace {

constexpr int kRgba = 4;

bool readPng(const std::filesystem::path& file, SpritePixels& pixels) {
  int width = 0, height = 0, channels = 0;
  // Asking for four channels makes the decoder expand grey or opaque files to RGBA, so `channels`,
  // the file's own count, is not used.
  stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, kRgba);
  if (!data) {
    Log::error("The picture " + file.string() + " cannot be read: " + stbi_failure_reason());
    return false;
  }
  pixels.width = width;
  pixels.height = height;
  pixels.channels = kRgba;
  const auto rowBytes = static_cast<std::size_t>(width) * kRgba;
  pixels.data.resize(rowBytes * static_cast<std::size_t>(height));
  // Files start with the top row; pictures here start with the bottom one.
  for (int row = 0; row < height; ++row) {
    // With a height of 3, file row 0 lands in row 2 and row 2 in row 0.
    std::memcpy(pixels.data.data() + rowBytes * static_cast<std::size_t>(height - 1 - row),
                data + rowBytes * static_cast<std::size_t>(row), rowBytes);
  }
  stbi_image_free(data);
  return true;
}

}  // namespace

const SpritePixels& Sprite::pixels() const {
  if (!made_) {
    // Set before the attempt, so a failed read is neither repeated nor logged again on later
    // calls.
    made_ = true;
    if (make_) {
      make_(pixels_);
    } else if (!file_.empty() && !readPng(file_, pixels_)) {
      pixels_ = {};
    }
  }
  return pixels_;
}

void registerUiAssets() {
  // A static local is initialised once, so repeated calls add no second loader.
  static const bool registered = [] {
    AssetLibrary::addLoader(
        std::string(Sprite::kAssetKind), [](const std::string& name) -> std::shared_ptr<Asset> {
          std::filesystem::path file =
              AssetLibrary::root() / Sprite::kFolder / (name + std::string(Sprite::kExtension));
          // With an error code, a failing file check returns false instead of throwing.
          std::error_code error;
          if (!std::filesystem::is_regular_file(file, error)) {
            Log::error("No picture named '" + quotedForLine(name) + "' (looked for " +
                       quotedForLine(file.string()) + ")");
            return nullptr;
          }
          return std::make_shared<Sprite>(file);
        });
    registerIconSprites();
    return true;
  }();
  (void)registered;
}

}  // namespace platform

#include "platform/render/panorama_texture.h"

#include <stb_image.h>

#include <cmath>
#include <string>
#include <system_error>

#include "platform/core/asset.h"
#include "platform/core/log.h"

namespace platform {
namespace {

constexpr int kRgb = 3;
constexpr float kDisplayGamma = 1.0f / 2.2f;
// No sky picture needs more; a larger file is not one of ours.
constexpr std::uintmax_t kLargestFile = 16u << 20;

// Light of any strength into 0..1: soft towards white, so a sun does not clip to a hard disc.
float toneMapped(float light) {
  return std::pow(1.0f - std::exp(-std::max(light, 0.0f)), kDisplayGamma);
}

}  // namespace

std::shared_ptr<Texture> loadPanorama(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error) ||
      std::filesystem::file_size(file, error) > kLargestFile) {
    Log::error("The sky " + file.string() + " is not a readable file of at most 16 MB");
    return nullptr;
  }
  // Only the header is read now; the light is decoded the first time the picture is wanted,
  // so a run that draws nothing never spends the time.
  int width = 0, height = 0, channels = 0;
  if (!stbi_info(file.string().c_str(), &width, &height, &channels) || width <= 0 || height <= 0) {
    Log::error("The sky " + file.string() + " cannot be read: " + stbi_failure_reason());
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(width, height, [file](Texture& picture) {
    int fileWidth = 0, fileHeight = 0, fileChannels = 0;
    float* light = stbi_loadf(file.string().c_str(), &fileWidth, &fileHeight, &fileChannels, kRgb);
    if (!light || fileWidth != picture.width() || fileHeight != picture.height()) {
      Log::error("The sky " + file.string() +
                 " cannot be read: " + (light ? "its size changed" : stbi_failure_reason()));
      stbi_image_free(light);
      return;
    }
    for (int row = 0; row < fileHeight; ++row) {
      for (int x = 0; x < fileWidth; ++x) {
        const float* p = light + (static_cast<std::size_t>(row) * fileWidth + x) * kRgb;
        // Files start with the top row; textures with the bottom one.
        picture.setPixel(x, fileHeight - 1 - row,
                         {toneMapped(p[0]), toneMapped(p[1]), toneMapped(p[2]), 1.0f});
      }
    }
    stbi_image_free(light);
  });
  texture->setFilterMode(FilterMode::bilinear);
  texture->apply();
  return texture;
}

void registerPanoramaLoader() {
  static const bool registered = [] {
    AssetLibrary::addLoader(
        std::string(Texture::kAssetKind), [](const std::string& name) -> std::shared_ptr<Asset> {
          return loadPanorama(AssetLibrary::root() / kTextureFolder / (name + kPanoramaExtension));
        });
    return true;
  }();
  (void)registered;
}

}  // namespace platform

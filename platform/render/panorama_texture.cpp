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
  int width = 0, height = 0, channels = 0;
  float* light = stbi_loadf(file.string().c_str(), &width, &height, &channels, kRgb);
  if (!light) {
    Log::error("The sky " + file.string() + " cannot be read: " + stbi_failure_reason());
    return nullptr;
  }
  auto texture = std::make_shared<Texture>(width, height);
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      const float* p = light + (static_cast<std::size_t>(row) * width + x) * kRgb;
      // Files start with the top row; textures with the bottom one.
      texture->setPixel(x, height - 1 - row,
                        {toneMapped(p[0]), toneMapped(p[1]), toneMapped(p[2]), 1.0f});
    }
  }
  stbi_image_free(light);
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

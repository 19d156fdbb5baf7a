#include "platform/ui/sprite.h"

#include <string>
#include <system_error>

#include "platform/core/log.h"

namespace platform {

void registerUiAssets() {
  static const bool registered = [] {
    AssetLibrary::addLoader(
        std::string(Sprite::kAssetKind), [](const std::string& name) -> std::shared_ptr<Asset> {
          std::filesystem::path file =
              AssetLibrary::root() / Sprite::kFolder / (name + std::string(Sprite::kExtension));
          std::error_code error;
          if (!std::filesystem::is_regular_file(file, error)) {
            Log::error("No picture named '" + name + "' (looked for " + file.string() + ")");
            return nullptr;
          }
          return std::make_shared<Sprite>(file);
        });
    return true;
  }();
  (void)registered;
}

}  // namespace platform

#pragma once

// Assets: shared, read-only data loaded by name (animation controllers, audio clips, prefabs,
// materials). Each kind of asset registers a loader; loaded assets are cached until the next
// engine starts.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

 private:
  std::string name_;
};

class AssetLibrary {
 public:
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& name)>;

  // `kind` is the asset class's kAssetKind, e.g. "AnimatorController".
  static void addLoader(std::string kind, Loader loader);
  // Registers an asset made in code under its name (procedural sounds, meshes built in code).
  static void add(std::string kind, std::shared_ptr<Asset> asset);
  // The asset of that kind and name, or null (with a log line) when it cannot be loaded.
  static std::shared_ptr<Asset> load(std::string_view kind, std::string_view name);
  template <class T>
  static std::shared_ptr<T> load(std::string_view name) {
    return std::dynamic_pointer_cast<T>(load(T::kAssetKind, name));
  }
  static void clearCache();

  // The folder that holds scenes, prefabs, clips and layouts.
  static const std::filesystem::path& root();
  static void setRoot(std::filesystem::path root);
};

}  // namespace platform

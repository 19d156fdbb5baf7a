#pragma once

// A prefab: a reusable object tree read from assets/prefabs/<name>.json (see README.md in this
// folder). Loaded by name like any other asset once a SceneLoader is installed:
//
//   std::shared_ptr<Prefab> crash = AssetLibrary::load<Prefab>("CrashSparks");
//   SceneObject* sparks = instantiate(*crash, nullptr, hitPoint, Quat::identity());
//
// The prefabs it contains are read with it, so instantiating it reads no file.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/asset.h"

namespace platform {

struct PrefabContents;

class Prefab final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "Prefab";

  // Null, with one error line naming the file, when it cannot be read or does not parse or a
  // prefab it contains is missing. Prefabs it contains are looked up beside it.
  static std::shared_ptr<Prefab> fromFile(const std::filesystem::path& file);
  // `source` is the name error lines give; contained prefabs come from the asset folder.
  static std::shared_ptr<Prefab> fromText(std::string_view text, std::string source);

  explicit Prefab(std::shared_ptr<const PrefabContents> contents);
  const PrefabContents& contents() const { return *contents_; }

 private:
  std::shared_ptr<const PrefabContents> contents_;
};

}  // namespace platform

#pragma once

// Private to platform/scene: the prefab files a build reads, each parsed once.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/scene_document.h"

namespace platform {

class PrefabFiles {
 public:
  explicit PrefabFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The prefab called `name`, or null when there is no such file. A file that is there but
  // cannot be used throws LoadError naming it.
  std::shared_ptr<const SceneDocument> find(std::string_view name);
  std::filesystem::path fileOf(std::string_view name) const;

  // Reads every prefab the tree under `entry` names, so a later build reads no file.
  void readContained(const Json& entry, const std::string& file);

 private:
  std::filesystem::path folder_;
  std::map<std::string, std::shared_ptr<const SceneDocument>, std::less<>> read_;
};

struct PrefabContents {
  std::shared_ptr<const SceneDocument> document;
  std::string name;
  // Holds the prefabs it contains; filled while the prefab is read.
  std::shared_ptr<PrefabFiles> contained;
};

}  // namespace platform

#pragma once

// Private to platform/scene: a parsed scene or prefab file. The JSON type stays behind this
// header; nothing a game component includes sees it.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::json;

struct SceneDocument {
  std::string source;  // the file name error lines start with
  Json root;
};

// Both throw LoadError: the file cannot be read, or it does not parse (with line and column).
std::shared_ptr<const SceneDocument> parseSceneDocument(std::string_view text, std::string source);
std::shared_ptr<const SceneDocument> readSceneDocument(const std::filesystem::path& file);

}  // namespace platform

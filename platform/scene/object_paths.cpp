/*
 * Turns a written path into the object it names, either below a given prefab root or from a root
 * object found by name. Roots are collected first through addRoot. The first lookup from a root
 * indexes them once, so roots added after that are not found by name.
 */
#include "platform/scene/object_paths.h"

#include <unordered_set>

#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace platform {

inline constexpr std::string_view kPrefabRootPath = ".";
inline constexpr std::string_view kPrefabRelativePrefix = "./";

// Built roots go in first because find tries same-named roots in this order. The set keeps a root
// that the engine also lists from being entered twice.
void ObjectPaths::indexRoots() {
  indexed_ = true;
  std::unordered_set<SceneObject*> built(builtRoots_.begin(), builtRoots_.end());
  for (SceneObject* root : builtRoots_) {
    rootsByName_[root->name()].push_back(root);
  }
  for (SceneObject* root : engine_.rootObjects()) {
    if (!built.contains(root)) {
      rootsByName_[root->name()].push_back(root);
    }
  }
}

SceneObject* ObjectPaths::find(std::string_view path, SceneObject* prefabRoot,
                               std::string& problem) {
  if (path == kPrefabRootPath || path.starts_with(kPrefabRelativePrefix)) {
    if (!prefabRoot) {
      problem = "\"" + std::string(path) + "\": paths starting with \"./\" belong in prefab files";
      return nullptr;
    }
    std::string_view rest =
        path == kPrefabRootPath ? "" : path.substr(kPrefabRelativePrefix.size());
    if (rest.empty()) {
      return prefabRoot;
    }
    if (Transform* found = prefabRoot->transform().find(rest)) {
      return &found->sceneObject();
    }
    problem = "no object at \"" + std::string(path) + "\" in prefab \"" + prefabRoot->name() + "\"";
    return nullptr;
  }

  std::string_view fromRoot = path.starts_with('/') ? path.substr(1) : path;
  std::string_view rootName = fromRoot.substr(0, fromRoot.find('/'));
  if (!indexed_) {
    indexRoots();
  }
  if (auto roots = rootsByName_.find(std::string(rootName)); roots != rootsByName_.end()) {
    for (SceneObject* root : roots->second) {
      // "Canvas" stops here: substr(7) on its 6 characters would throw. "Canvas/Controls" goes on
      // with "Controls", and a root without that child passes the search to the next of its name.
      if (rootName.size() == fromRoot.size()) {
        return root;
      }
      if (Transform* found = root->transform().find(fromRoot.substr(rootName.size() + 1))) {
        return &found->sceneObject();
      }
    }
  }
  problem = "no object at \"" + std::string(path) + "\"";
  return nullptr;
}

}  // namespace platform

#pragma once

// Private to platform/scene: finds the objects reference paths name while a file is built.
//
//   "Canvas/Controls/Accelerator"  from a root object: the roots of the file being built come
//                                  first, then the objects already in the engine (kept ones)
//   "./Body/Wheel" or "."          from the root of the prefab the path is written in
//
// Inactive objects are found too: a level layout that starts inactive is still wired up.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class Engine;
class SceneObject;

class ObjectPaths {
 public:
  explicit ObjectPaths(Engine& engine) : engine_(engine) {}

  void addRoot(SceneObject& root) { builtRoots_.push_back(&root); }

  // The object at `path`, or null with the reason in `problem`. `prefabRoot` is the root of
  // the prefab instance the path is written in, null in a scene file.
  SceneObject* find(std::string_view path, SceneObject* prefabRoot, std::string& problem);

 private:
  void indexRoots();

  Engine& engine_;
  std::vector<SceneObject*> builtRoots_;
  std::unordered_map<std::string, std::vector<SceneObject*>> rootsByName_;
  bool indexed_ = false;
};

}  // namespace platform

#pragma once

// Loads scene files and builds prefab instances (the file format is in README.md beside this
// header). The executable sets it up once:
//
//   ComponentRegistry registry;
//   registerGameComponents(registry);        // registry.add<General>("General")...
//   SceneLoader loader(registry);
//   loader.install(engine);                  // scenes by name, the Prefab asset kind
//   engine.loadSceneNow("MainMenu - Baked");
//
// A file is built whole before anything of it runs: every object, component, field and
// reference is set, then creation and enable notifications run in file order. A file with any
// error is dropped whole (none of its components runs, none of its objects stays) and leaves one
// error line naming the file, the object path and the field.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace platform {

class ComponentRegistry;
class Engine;
class Prefab;
class SceneObject;
class Transform;
struct SceneDocument;

inline constexpr std::string_view kSceneFolder = "scenes";
inline constexpr std::string_view kPrefabFolder = "prefabs";
inline constexpr std::string_view kSceneFileExtension = ".json";

class SceneLoader {
 public:
  // The registry must outlive the loader.
  explicit SceneLoader(const ComponentRegistry& registry);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  // Becomes the engine's loader of scenes by name and the loader `instantiate` uses, and
  // registers the Prefab asset kind (assets/prefabs/<name>.json).
  void install(Engine& engine);
  static SceneLoader* installed();

  // Builds AssetLibrary::root()/scenes/<name>.json beside what the engine holds and makes it
  // the active scene. Engine::loadScene and loadSceneNow unload the old scene first and call this.
  bool loadScene(Engine& engine, const std::string& name);
  // Build a scene file or text beside what the engine holds; the active scene is unchanged.
  bool loadFile(Engine& engine, const std::filesystem::path& file);
  bool loadText(Engine& engine, std::string_view text, std::string source);

  // A new copy of the prefab under `parent` (null: a root object), its creation and enable
  // notifications run before this returns. Null, with one error line, when it cannot be built.
  SceneObject* instantiate(Engine& engine, const Prefab& prefab, Transform* parent);
  // The copy's root is placed at a world position and rotation.
  SceneObject* instantiate(Engine& engine, const Prefab& prefab, Transform* parent, Vec3 position,
                           Quat rotation);

 private:
  bool build(Engine& engine, const SceneDocument& document, const std::string* sceneName);
  SceneObject* build(Engine& engine, const Prefab& prefab, Transform* parent, const Vec3* position,
                     const Quat* rotation);

  const ComponentRegistry& registry_;
};

// Builds a copy of the prefab with the installed loader (see SceneLoader::instantiate).
SceneObject* instantiate(const Prefab& prefab, Transform* parent = nullptr);
SceneObject* instantiate(const Prefab& prefab, Transform* parent, Vec3 position, Quat rotation);

}  // namespace platform

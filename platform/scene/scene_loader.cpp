/*
 * Builds scenes and prefab instances, and keeps the pointer to the installed loader that the free
 * instantiate functions use. A build overload opens a construction batch and lets a TreeBuilder
 * create the tree from a parsed document, then resolve its references. A LoadError raised there
 * abandons the batch; raised there or while reading, it becomes one log line and a false or null
 * result.
 */
#include "platform/scene/scene_loader.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/quoted_text.h"
#include "platform/scene/load_error.h"
#include "platform/scene/prefab.h"
#include "platform/scene/prefab_files.h"
#include "platform/scene/tree_builder.h"

namespace platform {
namespace {

SceneLoader* installedLoader = nullptr;

std::filesystem::path assetFile(std::string_view folder, std::string_view name) {
  return AssetLibrary::root() / folder / (std::string(name) + std::string(kSceneFileExtension));
}

std::shared_ptr<Asset> loadPrefabAsset(const std::string& name) {
  return Prefab::fromFile(assetFile(kPrefabFolder, name));
}

}  // namespace

SceneLoader::SceneLoader(const ComponentRegistry& registry) : registry_(registry) {}

SceneLoader::~SceneLoader() {
  // Only the loader that is still installed clears the pointer; if another was installed after it,
  // that one stays in use.
  if (installedLoader == this) {
    installedLoader = nullptr;
  }
}

void SceneLoader::install(Engine& engine) {
  installedLoader = this;
  // The callback holds `this`, so the loader must stay alive while the engine can still load
  // scenes by name.
  engine.setSceneLoader(
      [this](Engine& target, const std::string& name) { return loadScene(target, name); });
  AssetLibrary::addLoader(std::string(Prefab::kAssetKind), loadPrefabAsset);
}

SceneLoader* SceneLoader::installed() {
  return installedLoader;
}

bool SceneLoader::loadScene(Engine& engine, const std::string& name) {
  try {
    // The document lives until build returns, which the builder needs because it keeps pointers
    // into the JSON. build logs its own LoadErrors, so this handler sees those from reading and
    // parsing.
    return build(engine, *readSceneDocument(assetFile(kSceneFolder, name)), &name);
  } catch (const LoadError& error) {
    Log::error(error.what());
    return false;
  }
}

bool SceneLoader::loadFile(Engine& engine, const std::filesystem::path& file) {
  try {
    return build(engine, *readSceneDocument(file), nullptr);
  } catch (const LoadError& error) {
    Log::error(error.what());
    return false;
  }
}

bool SceneLoader::loadText(Engine& engine, std::string_view text, std::string source) {
  try {
    return build(engine, *parseSceneDocument(text, std::move(source)), nullptr);
  } catch (const LoadError& error) {
    Log::error(error.what());
    return false;
  }
}

bool SceneLoader::build(Engine& engine, const SceneDocument& document,
                        const std::string* sceneName) {
  Engine::ConstructionBatch batch(engine);
  try {
    // Declared before the builder, which refers to it: it owns the contained prefab documents
    // until the references are resolved. With a new one per load, edited prefab files are read
    // again for the next scene.
    PrefabFiles prefabs(AssetLibrary::root() / kPrefabFolder);
    TreeBuilder builder(engine, registry_, prefabs);
    builder.buildScene(document);
    builder.resolveReferences();
  } catch (const LoadError& error) {
    batch.abandon();
    Log::error(error.what());
    return false;
  }
  // Set before the notifications so a component created with the scene sees its name.
  if (sceneName) {
    engine.setActiveSceneName(*sceneName);
  }
  return true;
}

SceneObject* SceneLoader::instantiate(Engine& engine, const Prefab& prefab, Transform* parent) {
  return build(engine, prefab, parent, nullptr, nullptr);
}

SceneObject* SceneLoader::instantiate(Engine& engine, const Prefab& prefab, Transform* parent,
                                      Vec3 position, Quat rotation) {
  return build(engine, prefab, parent, &position, &rotation);
}

SceneObject* SceneLoader::build(Engine& engine, const Prefab& prefab, Transform* parent,
                                const Vec3* position, const Quat* rotation) {
  // Opened before the first object exists and closed on return, so the notifications come after
  // the placement below and components start at the requested position.
  Engine::ConstructionBatch batch(engine);
  SceneObject* root = nullptr;
  try {
    TreeBuilder builder(engine, registry_, *prefab.contents().contained);
    root = &builder.buildPrefab(prefab.contents(), parent);
    builder.resolveReferences();
  } catch (const LoadError& error) {
    batch.abandon();
    Log::error(error.what());
    return nullptr;
  }
  // A null pointer leaves that part of the root's transform as it was built.
  if (position) {
    root->transform().setPosition(*position);
  }
  if (rotation) {
    root->transform().setRotation(*rotation);
  }
  return root;
}

SceneObject* instantiate(const Prefab& prefab, Transform* parent) {
  SceneLoader* loader = SceneLoader::installed();
  if (!loader) {
    Log::error("Prefab '" + quotedForLine(prefab.name()) +
               "' cannot be instantiated: no scene loader is installed");
    return nullptr;
  }
  return loader->instantiate(Engine::current(), prefab, parent);
}

SceneObject* instantiate(const Prefab& prefab, Transform* parent, Vec3 position, Quat rotation) {
  SceneLoader* loader = SceneLoader::installed();
  if (!loader) {
    Log::error("Prefab '" + quotedForLine(prefab.name()) +
               "' cannot be instantiated: no scene loader is installed");
    return nullptr;
  }
  return loader->instantiate(Engine::current(), prefab, parent, position, rotation);
}

}  // namespace platform

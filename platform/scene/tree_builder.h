#pragma once

// Private to platform/scene: builds the objects of a scene or prefab file into the engine.
// The caller holds an Engine::ConstructionBatch open around both passes, so nothing built
// here is notified until every field and reference is set, and a LoadError abandons it all.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/field_reader.h"
#include "platform/scene/object_paths.h"
#include "platform/scene/scene_document.h"

namespace platform {

class Component;
class ComponentRegistry;
class Engine;
class PrefabFiles;
class SceneObject;
class Transform;
struct ComponentType;
struct PrefabContents;

class TreeBuilder {
 public:
  TreeBuilder(Engine& engine, const ComponentRegistry& registry, PrefabFiles& prefabs);

  // First pass: objects, components and their values.
  void buildScene(const SceneDocument& document);
  SceneObject& buildPrefab(const PrefabContents& prefab, Transform* parent);
  // Second pass: references and wired calls, now that every object exists.
  void resolveReferences();

 private:
  struct Scope;

  // An override written on a prefab instance, for an object (and component) inside it.
  struct Override {
    const Json* entry;
    Scope* writtenIn;
    std::size_t index;
    std::string path;  // from the instance's root; empty for the root itself
    std::string type;  // a component type, "Transform", or empty for the object itself
    bool used = false;
  };

  // The file a part of the tree is written in; a prefab instance opens a new one.
  struct Scope {
    const SceneDocument* document;
    Scope* outer;
    std::string prefabName;       // empty for a scene file
    SceneObject* root = nullptr;  // the prefab instance's root object
    std::vector<Override> overrides;
  };

  // A prefab instance entry around the entry being built: it may rename the root, move it,
  // and add components and children to it.
  struct InstanceLayer {
    const Json* entry;
    Scope* writtenIn;
    Scope* opened;
  };

  struct Written {
    const Json* value = nullptr;
    const std::string* file = nullptr;
  };

  struct PendingComponent {
    Component* component;
    const ComponentType* type;
    std::vector<FieldLayer> layers;
  };

  SceneObject& buildEntry(const Json& entry, Transform* parent, Scope& scope,
                          std::vector<InstanceLayer> layers);
  SceneObject& buildInstance(const Json& entry, Transform* parent, Scope& scope,
                             std::vector<InstanceLayer> layers);
  void buildChildren(const Json& entry, SceneObject& object, Scope& scope);
  void buildComponents(const Json& entry, SceneObject& object, Scope& scope);
  void buildComponent(const Json& entry, std::string_view where, SceneObject& object, Scope& scope);
  void readOverrides(const Json& entry, Scope& writtenIn, Scope& opened, std::string_view where);
  void applyAttributes(SceneObject& object, const Json& entry, Scope& scope,
                       const std::vector<InstanceLayer>& layers);
  void applyObjectOverrides(SceneObject& object, Scope& scope);
  void checkOverridesUsed(const Scope& opened, SceneObject& root) const;
  FieldContext fieldContext();

  static Written attribute(const Json& entry, const Scope& scope,
                           const std::vector<InstanceLayer>& layers, const char* key);
  static std::string relativePath(const SceneObject& object, const SceneObject* root);
  static void applyTransformValue(SceneObject& object, std::string_view key, const Json& value,
                                  const std::string& file);

  Engine& engine_;
  const ComponentRegistry& registry_;
  PrefabFiles& prefabs_;
  ObjectPaths paths_;
  std::deque<Scope> scopes_;
  std::vector<PendingComponent> pending_;
};

}  // namespace platform

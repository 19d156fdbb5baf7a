#pragma once

// Scene objects: named, tagged, layered nodes of the object tree, each with a transform and
// any number of components. Scene objects are made and owned by the engine.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace platform {

inline constexpr std::string_view kUntagged = "Untagged";
inline constexpr int kLayerCount = 32;

class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  Engine& engine() const { return *engine_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  // Layers are 0..31; anything else is kept at the default layer 0.
  void setLayer(int layer);
  // Grows whenever any scene object's layer changes.
  static std::uint64_t layerChanges() { return layerChanges_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs the creation and enable (or disable) notifications of the affected components
  // before it returns.
  void setActive(bool active);

  Transform& transform() const { return *transform_; }
  SceneObject* parent() const;

  // The object is kept when another scene is loaded (the whole tree it belongs to is).
  void keepAcrossLoads();
  bool keptAcrossLoads() const;

  template <class T>
  T* getComponent() const {
    for (const auto& component : components_) {
      if (auto* found = dynamic_cast<T*>(component.get()); found && !found->isDestroyed()) {
        return found;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get()); match && !match->isDestroyed()) {
        found.push_back(match);
      }
    }
    return found;
  }
  // Searches this object, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) {
      return nullptr;
    }
    if (T* found = getComponent<T>()) {
      return found;
    }
    for (Transform* child : transform_->children()) {
      if (T* found = child->sceneObject().getComponentInChildren<T>(includeInactive)) {
        return found;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    collectInChildren(found, includeInactive);
    return found;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const SceneObject* object = this; object; object = object->parent()) {
      if (T* found = object->getComponent<T>()) {
        return found;
      }
    }
    return nullptr;
  }

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    attach(std::move(component));
    return added;
  }
  // Adds a component made elsewhere (the scene loader builds components by type name).
  Component& attach(std::unique_ptr<Component> component);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  SceneObject(Engine& engine, std::string name);

  template <class T>
  void collectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) {
      return;
    }
    for (T* match : getComponents<T>()) {
      found.push_back(match);
    }
    for (Transform* child : transform_->children()) {
      child->sceneObject().collectInChildren(found, includeInactive);
    }
  }

  Engine* engine_;
  std::string name_;
  std::string tag_{kUntagged};
  int layer_ = 0;
  static inline std::uint64_t layerChanges_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool kept_ = false;
  // Set while a scene or prefab is being built: no notifications until it is complete.
  bool dormant_ = false;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
  return sceneObject_->getComponent<T>();
}

// Shows or hides an object a component may have left unset: an empty reference is skipped.
inline void setActive(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* target = object.get()) {
    target->setActive(active);
  }
}

}  // namespace platform

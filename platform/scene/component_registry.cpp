/*
 * Keeps one record for each registered name and finds it by that name or by C++ class. The name
 * index owns the records and the class index points at them, so both lead to the same object. The
 * transform and the whole object have no record; typeNamed and nameOf answer for them before they
 * search.
 */
#include "platform/scene/component_registry.h"

#include <stdexcept>

#include "platform/core/transform.h"

namespace platform {

inline constexpr std::string_view kSceneObjectTypeName = "SceneObject";
inline constexpr std::string_view kTransformTypeName = "Transform";

ComponentType& ComponentRegistry::insert(ComponentType type) {
  if (type.name == kSceneObjectTypeName || type.name == kTransformTypeName ||
      byName_.contains(type.name)) {
    throw std::logic_error("component type name '" + type.name + "' is already taken");
  }
  // The record sits on the heap so that its address stays put: the class index and the builder
  // that add() returns both keep it.
  auto owned = std::make_unique<ComponentType>(std::move(type));
  ComponentType& added = *owned;
  // emplace leaves an existing entry alone, so a class added under a second name keeps its first
  // one here.
  byType_.emplace(added.type, &added);
  byName_.emplace(added.name, std::move(owned));
  return added;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
  auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : found->second.get();
}

const ComponentType* ComponentRegistry::find(std::type_index type) const {
  auto found = byType_.find(type);
  return found == byType_.end() ? nullptr : found->second;
}

std::optional<std::type_index> ComponentRegistry::typeNamed(std::string_view name) const {
  if (name == kSceneObjectTypeName) {
    return std::type_index(typeid(SceneObject));
  }
  if (name == kTransformTypeName) {
    return std::type_index(typeid(Transform));
  }
  if (const ComponentType* type = find(name)) {
    return type->type;
  }
  return std::nullopt;
}

std::string ComponentRegistry::nameOf(std::type_index type) const {
  if (type == typeid(SceneObject)) {
    return std::string(kSceneObjectTypeName);
  }
  if (type == typeid(Transform)) {
    return std::string(kTransformTypeName);
  }
  if (const ComponentType* registered = find(type)) {
    return registered->name;
  }
  return type.name();
}

}  // namespace platform

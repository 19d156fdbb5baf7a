/*
 * Implements the parts of a scene object that involve its transform or the engine. The object owns
 * its components, while activation changes and new components are reported to the engine.
 */
#include "platform/core/scene_object.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {
  // The transform is always the first component, and it is stored without componentAttached being
  // called.
  auto transform = std::unique_ptr<Transform>(new Transform());
  transform->sceneObject_ = this;
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
  if (layer < 0 || layer >= kLayerCount) {
    Log::warning("Layer " + std::to_string(layer) + " of '" + name_ +
                 "' is outside 0..31; the default layer is kept");
    layer = 0;
  }
  // Setting the same layer again leaves the counter alone.
  if (layer != layer_) {
    ++layerChanges_;
  }
  layer_ = layer;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) {
    return;
  }
  activeSelf_ = active;
  engine_->activationChanged(*this);
}

SceneObject* SceneObject::parent() const {
  Transform* parent = transform_->parent();
  return parent ? &parent->sceneObject() : nullptr;
}

void SceneObject::keepAcrossLoads() {
  // The flag sits on the root, so the answer for any object follows whichever tree it is in at the
  // time.
  transform_->root()->sceneObject().kept_ = true;
}

bool SceneObject::keptAcrossLoads() const {
  return transform_->root()->sceneObject().kept_;
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.sceneObject_ = this;
  components_.push_back(std::move(component));
  // The engine is told last, when the component already knows its object and is in the list.
  engine_->componentAttached(added);
  return added;
}

}  // namespace platform

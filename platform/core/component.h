#pragma once

// Components: the behaviour attached to a scene object. The engine calls the lifecycle
// operations below at fixed moments of each frame (see engine.h for the frame order):
//
//   awake       once, when the object is first active (or at once when added to an active one)
//   onEnable    right after awake, and each time the component or its object becomes active
//   start       once, before the first fixedUpdate/update of the component
//   fixedUpdate each physics step
//   update      each frame
//   lateUpdate  each frame, after every update and every resumed sequence
//   onDisable   when the component or its object stops being active, and before onDestroy
//   onDestroy   when the component or its object is removed at the end of the frame
//   onApplicationQuit  once, on every component that has woken, when the program ends in order

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace platform {

class Engine;
class FieldVisitor;
class SceneObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override = default;

  SceneObject& sceneObject() const { return *sceneObject_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy, and past its enable notification.
  bool isActiveAndEnabled() const { return enableNotified_; }

  // The configured fields a scene file may set. Each component lists its own.
  virtual void describeFields(FieldVisitor& fields);

  template <class T>
  T* getComponent() const;

  // Timed sequences owned by this component.
  void startSequence(Sequence sequence);
  void stopAllSequences();

  // Delayed and repeating calls in scaled game time; they outlive disabling and deactivation
  // and end only when the component is destroyed or cancels them.
  void invoke(std::function<void()> call, float delaySeconds);
  void invokeRepeating(std::function<void()> call, float delaySeconds, float periodSeconds);
  void cancelInvoke();
  bool isInvoking() const;

 protected:
  Component() = default;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationQuit() {}

  // Components without callbacks of their own (transforms, plain data) stay off the frame lists.
  bool updatable_ = true;

  // The name of the object it sits on.
  std::string nameForReferences() const override;

 private:
  friend class Engine;
  friend class SceneObject;

  SceneObject* sceneObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableNotified_ = false;
  bool started_ = false;
  bool startQueued_ = false;
};

}  // namespace platform

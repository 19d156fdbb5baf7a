/*
 * Runs an engine in frames of one fixed step and records what its objects are told about contacts.
 * The scene helpers build on one another: a crate is a box with a body, and a box is an object
 * with a collider. A log added to an object turns notifications into text lines, and can pass each
 * one on to a callback that changes the scene while delivery is under way.
 */
#pragma once

// Small scenes built in code for the physics tests: a fresh engine, frames of exactly one
// physics step, and helpers that make colliders and bodies in one line.

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/contact_receiver.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace platform::testing {

inline constexpr float kStep = kFixedStepSeconds;

class PhysicsScene {
 public:
  Engine engine;

  void step(int count = 1) { engine.runFrames(count, kStep); }
  // Adding 0.5 rounds to the nearest step, so a quotient of 49.99 gives 50 steps and not 49.
  void seconds(float s) { step(static_cast<int>(s / kStep + 0.5f)); }

  SceneObject& object(const std::string& name, Vec3 position, Transform* parent = nullptr) {
    SceneObject& o = engine.createObject(name, parent);
    o.transform().setPosition(position);
    return o;
  }
  BoxCollider& box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
    SceneObject& o = object(name, position);
    auto& collider = o.addComponent<BoxCollider>();
    collider.setSize(size);
    collider.setTrigger(trigger);
    return collider;
  }
  // A dynamic (or kinematic) box body.
  RigidBody& crate(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1},
                   float mass = 1.0f) {
    // The collider is there before the body is added, and the body is dynamic until a test calls
    // setKinematic.
    BoxCollider& collider = box(name, position, size);
    auto& body = collider.sceneObject().addComponent<RigidBody>();
    body.setMass(mass);
    return body;
  }
  // The slab is 1 m thick, so its centre lies half a metre below the requested top: floor(0) fills
  // y = -1 to 0.
  BoxCollider& floor(float top = 0.0f) { return box("Floor", {0, top - 0.5f, 0}, {200, 1, 200}); }
};

// Records every notification an object's components hear, as lines like "enter:Other".
class ContactLog final : public Component, public ContactReceiver {
 public:
  std::vector<std::string> lines;
  std::function<void(const std::string&, Collider&)> onEvent;

  void onCollisionEnter(const Collision& c) override { add("collisionEnter", *c.collider); }
  void onCollisionStay(const Collision& c) override { add("collisionStay", *c.collider); }
  void onCollisionExit(const Collision& c) override { add("collisionExit", *c.collider); }
  void onTriggerEnter(Collider& other) override { add("triggerEnter", other); }
  void onTriggerStay(Collider& other) override { add("triggerStay", other); }
  void onTriggerExit(Collider& other) override { add("triggerExit", other); }

  int count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) {
      // Whole lines are compared, and each match adds 1.
      n += l == line;
    }
    return n;
  }
  std::string last() const { return lines.empty() ? "" : lines.back(); }

 private:
  void add(const std::string& what, Collider& other) {
    // The name is copied into the line, so the log stays readable after the other object is
    // destroyed. The line is stored before the callback runs, which lets the callback find its own
    // event in the log.
    lines.push_back(what + ":" + other.sceneObject().name());
    if (onEvent) {
      onEvent(what, other);
    }
  }
};

}  // namespace platform::testing

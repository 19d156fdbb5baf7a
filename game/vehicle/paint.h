#pragma once

// Gives the mesh renderer of its object a finish of its own: the renderer's material with this
// colour, glow and shine. The cars and the course are built from the plain built-in meshes, and
// this is what makes a body red, a lens glow or a cone orange.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class Paint final : public platform::Component {
 public:
  static constexpr float kDefaultSpecular = 0.2f;

  platform::Color color = platform::Color::white();
  platform::Color emission = platform::Color::black();
  float specular = kDefaultSpecular;

  Paint() { updatable_ = false; }

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void awake() override;
};

}  // namespace game

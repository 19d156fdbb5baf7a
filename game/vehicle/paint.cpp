/*
 * Builds the finish once, on awake, so the three fields must hold their values by then; without a
 * mesh renderer nothing happens.
 */
#include "game/vehicle/paint.h"

#include <memory>

#include "platform/core/fields.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace game {

void Paint::describeFields(platform::FieldVisitor& fields) {
  fields("color", color);
  fields("emission", emission);
  fields("specular", specular);
}

void Paint::awake() {
  auto* renderer = getComponent<platform::MeshRenderer>();
  if (!renderer) {
    return;
  }
  // Working on a copy leaves the original material unchanged for other renderers that share it.
  auto finish = renderer->material() ? std::make_shared<platform::Material>(*renderer->material())
                                     : std::make_shared<platform::Material>();
  finish->color = color;
  finish->emission = emission;
  finish->specular = specular;
  renderer->setMaterial(std::move(finish));
}

}  // namespace game

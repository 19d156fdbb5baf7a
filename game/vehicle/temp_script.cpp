/*
 * Converts Sphere2's position into this object's local space on each update and skips the work
 * while Sphere2 is unset.
 */
#include "game/vehicle/temp_script.h"

#include <array>
#include <cstdio>

#include "platform/core/fields.h"
#include "platform/core/log.h"

namespace game {
namespace {

constexpr std::size_t kLineLength = 96;

}  // namespace

void TempScript::describeFields(platform::FieldVisitor& fields) {
  fields("Sphere2", Sphere2);
}

void TempScript::update() {
  if (!Sphere2) {
    return;
  }
  platform::Vec3 local = transform().inverseTransformPoint(Sphere2->position());
  std::array<char, kLineLength> line{};
  // Text longer than 95 characters is cut to leave room for the terminator.
  std::snprintf(line.data(), line.size(), "(%.2f, %.2f, %.2f)", local.x, local.y, local.z);
  platform::Log::info(line.data());
}

}  // namespace game

/*
 * Enters a light in RenderRegistry when it awakes and takes it out on destruction; registered_
 * keeps a second awake from adding it twice.
 */
#include "platform/render/light.h"

#include "platform/core/fields.h"
#include "platform/render/render_registry.h"

namespace platform {

// A light that never awoke was never added, so there is nothing to remove.
Light::~Light() {
  if (registered_) {
    RenderRegistry::get().remove(this);
  }
}

void Light::awake() {
  if (!registered_) {
    registered_ = true;
    RenderRegistry::get().add(this);
  }
}

void Light::describeFields(FieldVisitor& fields) {
  fields("type", type_, {"directional", "point"});
  fields("color", color_);
  fields("intensity", intensity_);
  fields("range", range_);
  fields("shadows", shadows_);
  fields("shadowStrength", shadowStrength_);
  fields("shadowDistance", shadowDistance_);
}

}  // namespace platform

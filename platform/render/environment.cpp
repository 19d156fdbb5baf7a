#include "platform/render/environment.h"

#include "platform/core/fields.h"
#include "platform/render/render_registry.h"

namespace platform {

Environment::~Environment() {
  if (registered_) {
    RenderRegistry::get().remove(this);
  }
}

void Environment::awake() {
  if (!registered_) {
    registered_ = true;
    RenderRegistry::get().add(this);
  }
}

EnvironmentSettings Environment::active() {
  for (const Environment* candidate : RenderRegistry::get().environments()) {
    if (!candidate->isDestroyed() && candidate->isActiveAndEnabled()) {
      return candidate->settings;
    }
  }
  return {};
}

void Environment::describeFields(FieldVisitor& fields) {
  fields("skyTopColor", settings.skyTopColor);
  fields("skyHorizonColor", settings.skyHorizonColor);
  fields("groundColor", settings.groundColor);
  fields("ambientSkyColor", settings.ambientSkyColor);
  fields("ambientGroundColor", settings.ambientGroundColor);
  fields("fogDensity", settings.fogDensity);
  fields("sunSize", settings.sunSize);
}

}  // namespace platform

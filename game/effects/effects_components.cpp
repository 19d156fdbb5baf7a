/*
 * Binds the effect classes to string keys in the registry; changing a string here breaks any scene
 * that still holds the old one.
 */
#include "game/effects/effects_components.h"

#include "game/effects/crash_burst.h"
#include "game/effects/parking_confetti.h"
#include "game/effects/tyre_marks.h"
#include "platform/scene/component_registry.h"

namespace game {

void registerEffectsComponents(platform::ComponentRegistry& registry) {
  registry.add<TyreMarks>("TyreMarks");
  registry.add<CrashBurst>("CrashBurst");
  registry.add<ParkingConfetti>("ParkingConfetti");
}

}  // namespace game

#pragma once

// The start-engine element of the driving overlay: using it starts the engine chain (start
// sound, then the engine loop and the car's engine) and hides the element.

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class StartEngine final : public platform::Component {
 public:
  static inline platform::Event PlayEngineSoundNow;

  void P_EngineSound();
  static void describeOperations(platform::ComponentTypeBuilder<StartEngine>& type);
};

}  // namespace game

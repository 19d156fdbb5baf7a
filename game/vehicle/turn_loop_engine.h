#pragma once

// The engine's running sound, on the audio source of its own object: it starts once, when the
// engine start tells it to. A loop disabled before that never plays.

#include "platform/core/component.h"

namespace game {

class TurnLoopEngine final : public platform::Component {
 public:
  void TurnLoopEngineON();

 protected:
  void start() override;
  void onDisable() override;
  void onDestroy() override;
};

}  // namespace game

#pragma once

// The engine start sound, on the audio source of its own object: it answers the start-engine
// element once, plays, and tells the engine loop and the car that the engine is running.

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace game {

class PlayCarEngineSound final : public platform::Component {
 public:
  static inline platform::Event StartCarNow;

  void PlayEngine();

 protected:
  void start() override;
  void onDestroy() override;
};

}  // namespace game

#pragma once

// Counts the starts of the game, one per load of its scene, and lets the rating prompt decide
// whether to ask this time.

#include "game/promotion/rate_game.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

class GameManagerRating final : public platform::Component {
 public:
  platform::Ref<RateGame> rateGame;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void start() override;
};

}  // namespace game

#pragma once

// The star row of the level-complete panel: stores the level's rating when it beats the best
// one so far (and adds the difference to the star total), then lights the stars earned one
// after another.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace game {

class StarsToTurnOn final : public platform::Component {
 public:
  static constexpr float kStarIntervalSeconds = 0.6f;

  // Lit stars in order, and the unlit stars at the same places.
  std::vector<platform::Ref<platform::SceneObject>> ChildStars;
  std::vector<platform::Ref<platform::SceneObject>> WhiteStars;

  void describeFields(platform::FieldVisitor& fields) override;

  platform::Sequence DelayStarsON();

 protected:
  void onEnable() override;

 private:
  void storeRating(int stars);
};

}  // namespace game

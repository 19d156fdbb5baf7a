#pragma once

// The star row of the level-complete panel: stores the level's rating when it beats the best
// one so far (and adds the difference to the star total), then lights the stars earned one
// after another.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"
#include "platform/store/progress_store.h"

namespace game {

class StarsToTurnOn final : public platform::Component {
 public:
  static constexpr float kStarIntervalSeconds = 0.6f;

  // Lit stars in order, and the unlit stars at the same places.
  std::vector<platform::Ref<platform::SceneObject>> ChildStars;
  std::vector<platform::Ref<platform::SceneObject>> WhiteStars;

  void describeFields(platform::FieldVisitor& fields) override;

  platform::Sequence DelayStarsON();

  // The writes that make `stars` the rating of the level being played, when it beats the
  // stored one: the level's key and the raised total, to be committed together with whatever
  // else belongs to the result. Returns the level's key, or empty when nothing is to be
  // written (no level is being played, or the rating is no better).
  static std::string addImprovedRating(int stars, std::vector<platform::IntEntry>& writes);
  // Once the writes are committed: the line that says where the stars went.
  static void logRatingStored(const std::string& key);

 protected:
  void onEnable() override;

 private:
  void storeRating(int stars);
};

}  // namespace game

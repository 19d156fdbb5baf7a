/*
 * Adds one to the stored start counter and hands the new value to the linked rating prompt, so the
 * first run passes 1; without a prompt the count is still kept.
 */
#include "game/promotion/game_manager_rating.h"

#include "game/state/custom_player_prefs.h"
#include "platform/core/fields.h"
#include "platform/store/progress.h"

namespace game {

using platform::Progress;

void GameManagerRating::describeFields(platform::FieldVisitor& fields) {
  fields("rateGame", rateGame);
}

void GameManagerRating::start() {
  int starts = Progress::getInt(keys::kGameOpenCounter, 0) + 1;
  Progress::setInt(keys::kGameOpenCounter, starts);
  if (RateGame* prompt = rateGame.get()) {
    prompt->Init(starts);
  }
}

}  // namespace game

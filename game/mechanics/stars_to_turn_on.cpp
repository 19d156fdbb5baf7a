#include "game/mechanics/stars_to_turn_on.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "game/state/custom_player_prefs.h"
#include "game/state/game_manager.h"
#include "game/state/level.h"
#include "game/state/level_controls.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/store/progress.h"

namespace game {
namespace {

int currentStars() {
  const LevelControls* level = LevelControls::current.get().get();
  return level ? level->CurrentStars : 0;
}

// The level being played as the menu wrote it, or empty when the gameplay scene was entered
// some other way: a rating must not be stored for a level that does not exist.
std::string_view levelBeingPlayed() {
  const GameManager* registry = GameManager::instance.get().get();
  if (!registry) {
    return {};
  }
  const std::string& text = registry->LevelBeingPlayed;
  return Level::written(text) ? std::string_view(text) : std::string_view();
}

}  // namespace

void StarsToTurnOn::describeFields(platform::FieldVisitor& fields) {
  fields("ChildStars", ChildStars);
  fields("WhiteStars", WhiteStars);
}

void StarsToTurnOn::onEnable() {
  storeRating(currentStars());
  startSequence(DelayStarsON());
}

std::string StarsToTurnOn::addImprovedRating(int stars, std::vector<platform::IntEntry>& writes) {
  std::string_view level = levelBeingPlayed();
  if (level.empty()) {
    return {};
  }
  std::string key = keys::starKey(level);
  int best = platform::Progress::getInt(key, 0);
  if (best >= stars) {
    return {};
  }
  int total = platform::Progress::getInt(CustomPlayerPrefs::PlayerStarAmount(), 0);
  // Values near the integer limits (a hand edit) stay at the limit instead of wrapping round.
  std::int64_t sum = std::int64_t{total} + stars - best;
  int raised = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
  writes.push_back({std::string(CustomPlayerPrefs::PlayerStarAmount()), raised});
  writes.push_back({key, stars});
  return key;
}

void StarsToTurnOn::logRatingStored(const std::string& key) {
  platform::Log::info("Level stars stored under key " + key);
}

// Only an improvement is stored, so showing the panel again for the same result adds nothing.
// The level controller has usually stored this result with the level's completion already.
void StarsToTurnOn::storeRating(int stars) {
  if (levelBeingPlayed().empty()) {
    platform::Log::warning("Stars not stored: no level number is being played");
    return;
  }
  std::vector<platform::IntEntry> writes;
  std::string key = addImprovedRating(stars, writes);
  if (key.empty()) {
    return;
  }
  // The total and the level's rating go to disk together: a kill between them would leave a
  // total that disagrees with the ratings, and a replay would count the stars twice.
  platform::Progress::setInts(writes);
  logRatingStored(key);
}

// An empty entry still takes its turn, so the stars after it keep their rhythm.
platform::Sequence StarsToTurnOn::DelayStarsON() {
  int earned = currentStars();
  for (int i = 0; i < earned; ++i) {
    auto index = static_cast<std::size_t>(i);
    if (index < ChildStars.size() && ChildStars[index]) {
      if (index < WhiteStars.size() && WhiteStars[index]) {
        WhiteStars[index]->setActive(false);
      }
      ChildStars[index]->setActive(true);
    }
    co_await platform::WaitSeconds(kStarIntervalSeconds);
  }
}

}  // namespace game

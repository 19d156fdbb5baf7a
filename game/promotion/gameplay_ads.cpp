/*
 * Draws one game from three parallel lists and keeps its index in `rand` for a later tap. A
 * showing first trims the lists to a common length, then removes installed games, and only then
 * picks, so the index fits the lists as they stand. The removals last, so later showings start
 * from the shortened lists. The first component to start while the class-wide `instance` is empty
 * takes it.
 */
#include "game/promotion/gameplay_ads.h"

#include <algorithm>

#include "game/state/level_controls.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/quoted_text.h"
#include "platform/core/random.h"
#include "platform/scene/component_registry.h"
#include "platform/services/links.h"
#include "platform/services/network.h"

namespace game {

void GameplayAds::describeFields(platform::FieldVisitor& fields) {
  fields("gamesLinks", gamesLinks);
  fields("gameBundleIds", gameBundleIds);
  fields("adsImages", adsImages);
  fields("currentAdImage", currentAdImage);
}

void GameplayAds::describeOperations(platform::ComponentTypeBuilder<GameplayAds>& type) {
  type.operation("ShowOurGameAd", &GameplayAds::ShowOurGameAd)
      .operation("ShowCustomAd", &GameplayAds::ShowCustomAd)
      .operation("OpenLink", &GameplayAds::OpenLink)
      .operation("CloseAd", &GameplayAds::CloseAd);
}

void GameplayAds::start() {
  if (!instance.get()) {
    instance = this;
  }
}

void GameplayAds::ShowOurGameAd() {
  // The network is checked on this path alone; calling ShowCustomAd directly skips the check.
  if (CheckInternet()) {
    ShowCustomAd();
  }
}

bool GameplayAds::CheckInternet() {
  return platform::Network::isReachable();
}

void GameplayAds::ShowCustomAd() {
  // Has to come first: the removal below uses one index for all three lists, and the cap of 255
  // makes the size fit the 8-bit counter. A size of 256 would become 0 in the cast.
  KeepListsInStep();
  totalGamesNotInstalled = static_cast<std::uint8_t>(gameBundleIds.size());
  CheckForAlreadyInstalledGames();
  // With no game left, the picture's object stays as it was and `rand` keeps its old value.
  if (totalGamesNotInstalled == 0) {
    return;
  }
  platform::Image* image = currentAdImage.get();
  if (!image) {
    return;
  }
  image->sceneObject().setActive(true);
  rand = static_cast<std::uint8_t>(platform::Random::between(0, totalGamesNotInstalled - 1));
  image->setSprite(adsImages[rand]);
}

void GameplayAds::CheckForAlreadyInstalledGames() {
  // Runs from the end so that an erase moves only entries already checked. With four games and
  // number 1 installed, erasing it shifts 2 and 3 down, and the next index looked at is 0.
  for (std::size_t i = gameBundleIds.size(); i-- > 0;) {
    if (CheckAppInstallation(gameBundleIds[i])) {
      gamesLinks.erase(gamesLinks.begin() + static_cast<std::ptrdiff_t>(i));
      gameBundleIds.erase(gameBundleIds.begin() + static_cast<std::ptrdiff_t>(i));
      adsImages.erase(adsImages.begin() + static_cast<std::ptrdiff_t>(i));
      totalGamesNotInstalled = static_cast<std::uint8_t>(adsImages.size());
    }
  }
}

bool GameplayAds::CheckAppInstallation(const std::string& bundleId) {
  // A query that fails says nothing about the game: it is offered as not installed.
  try {
    return platform::InstalledPackages::isInstalled(bundleId);
  } catch (...) {
    return false;
  }
}

void GameplayAds::OpenLink() {
  // `rand` starts at 0, so with empty lists this check is what keeps a tap from reading past the
  // end.
  if (rand < gamesLinks.size()) {
    platform::Links::open(gamesLinks[rand]);
  }
}

void GameplayAds::CloseAd() {
  if (platform::Image* image = currentAdImage.get()) {
    image->sceneObject().setActive(false);
  }
  if (LevelControls* level = LevelControls::current.get().get()) {
    level->ShowLargeBanner();
  }
}

void GameplayAds::KeepListsInStep() {
  std::size_t games =
      std::min({gamesLinks.size(), gameBundleIds.size(), adsImages.size(), kMostGames});
  if (gamesLinks.size() == games && gameBundleIds.size() == games && adsImages.size() == games) {
    return;
  }
  platform::Log::warning("GameplayAds on " + platform::quotedForLine(sceneObject().name()) +
                         ": gamesLinks (" + std::to_string(gamesLinks.size()) +
                         "), gameBundleIds (" + std::to_string(gameBundleIds.size()) +
                         ") and adsImages (" + std::to_string(adsImages.size()) +
                         ") are cut to the first " + std::to_string(games) + " games");
  gamesLinks.resize(games);
  gameBundleIds.resize(games);
  adsImages.resize(games);
}

}  // namespace game

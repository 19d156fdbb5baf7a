/*
 * Ties seven component classes to the text names they are registered under. Each name is a
 * separate string beside the class, so renaming a class in C++ leaves the registered name, and the
 * scene files that use it, unchanged.
 */
#include "game/promotion/promotion_components.h"

#include "game/promotion/ads_manager.h"
#include "game/promotion/central_ad_manager.h"
#include "game/promotion/game_manager_rating.h"
#include "game/promotion/gameplay_ads.h"
#include "game/promotion/iacp.h"
#include "game/promotion/rate_game.h"
#include "game/promotion/show_ads.h"
#include "platform/scene/component_registry.h"

namespace game {

void registerPromotionComponents(platform::ComponentRegistry& registry) {
  registry.add<Ads_Manager>("Ads_Manager");
  registry.add<ShowAds>("ShowAds");
  registry.add<CentralAdManager>("CentralAdManager");
  registry.add<GameplayAds>("GameplayAds");
  registry.add<IACP>("IACP");
  registry.add<GameManagerRating>("GameManagerRating");
  registry.add<RateGame>("RateGame");
}

}  // namespace game

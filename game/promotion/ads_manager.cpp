/*
 * Wraps the advertising service in a single component that survives scene loads and is reached
 * through Instance. Initialisation runs from start, or earlier if a caller needs it first, and the
 * show methods all end in showPlacement, which gives up quietly when nothing is ready. Showing a
 * rewarded video and granting a reward are separate: Reward acts on rewardNumber, which has to be
 * set before it is called, and writes the result to the stored progress.
 */
#include "game/promotion/ads_manager.h"

#include "game/state/custom_player_prefs.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/store/progress.h"

namespace game {

using platform::Advertising;
using platform::Progress;

void Ads_Manager::describeFields(platform::FieldVisitor& fields) {
  fields("serviceAdID", serviceAdID);
  fields("enableTestMode", enableTestMode);
  fields("rewardNumber", rewardNumber);
}

void Ads_Manager::describeOperations(platform::ComponentTypeBuilder<Ads_Manager>& type) {
  type.operation("Show_Service_Video", &Ads_Manager::Show_Service_Video)
      .operation("ShowServiceVideoAd", &Ads_Manager::ShowServiceVideoAd)
      .operation("Show_Service", &Ads_Manager::Show_Service)
      .operation("ShowServiceRewardedVideoAd", &Ads_Manager::ShowServiceRewardedVideoAd)
      .operation("ShowServiceRewardedVideoAdOne", &Ads_Manager::ShowServiceRewardedVideoAdOne)
      .operation("InitializeAds", &Ads_Manager::InitializeAds)
      .operation("Reward", &Ads_Manager::Reward);
}

void Ads_Manager::awake() {
  engine().setSleepTimeout(kNeverSleep);
  // Loading a scene that contains another manager creates a second one. It removes its own object
  // and returns before touching Instance, so the first manager keeps its state and stays the one
  // callers reach.
  if (Instance.get()) {
    engine().destroy(sceneObject());
    return;
  }
  Instance = this;
  sceneObject().keepAcrossLoads();
}

void Ads_Manager::start() {
  InitializeAds();
}

void Ads_Manager::onApplicationQuit() {
  OnApplicationQuit();
}

void Ads_Manager::InitializeAds() {
  // Set when initialisation is started, whether or not it succeeds.
  isAdInitialized = true;
  InitServiceAds();
}

// May be called repeatedly: the check for an already initialised service keeps a second call from
// initialising it again. The identifier and test mode are read only at the moment of
// initialisation, so later changes to these fields have no effect on a running service.
void Ads_Manager::InitServiceAds() {
  if (serviceAdID.empty()) {
    platform::Log::error(
        "Ads_Manager: the advertising service cannot be initialised: the game identifier is empty");
    return;
  }
  if (!Advertising::isSupported()) {
    platform::Log::warning("Ads_Manager: advertisements are not supported on this platform");
    return;
  }
  if (Advertising::isInitialized()) {
    platform::Log::info("Ads_Manager: the advertising service is already initialised");
    return;
  }
  Advertising::initialize(serviceAdID, enableTestMode);
}

void Ads_Manager::showPlacement(std::string_view placement,
                                void (Ads_Manager::*handler)(platform::ShowResult)) {
  if (!Advertising::isReady(placement)) {
    return;
  }
  // Being ready does not guarantee content, so the empty result is handled as well and nothing is
  // shown.
  std::optional<platform::PlacementContent> content = Advertising::placementContent(placement);
  if (!content) {
    return;
  }
  // A null handler means the caller does not care how the video ended, as with the interstitial
  // placement.
  if (!handler) {
    Advertising::show(*content);
    return;
  }
  // The service may finish after this manager is gone; a stale handler is then dropped.
  platform::Ref<Ads_Manager> self(this);
  Advertising::show(*content, [self, handler](platform::ShowResult result) {
    if (Ads_Manager* manager = self.get()) {
      (manager->*handler)(result);
    }
  });
}

// When initialisation has not been started, this call only starts it and shows nothing; a later
// call can show the video. After that, the stored completion value of level 1 must be exactly 1.
// ShowServiceVideoAd skips both checks and relies on readiness alone.
void Ads_Manager::Show_Service_Video() {
  if (!isAdInitialized) {
    InitializeAds();
    return;
  }
  if (platform::Progress::getInt(keys::completionKey(kLevelBeforeTheFirstAdvertisement)) != 1) {
    return;
  }
  showPlacement(kInterstitialPlacement, nullptr);
}

void Ads_Manager::ShowServiceVideoAd() {
  showPlacement(kInterstitialPlacement, nullptr);
}

void Ads_Manager::ShowServiceRewardedVideoAd() {
  showPlacement(kRewardedPlacement, &Ads_Manager::HandleShowResult);
}

void Ads_Manager::ShowServiceRewardedVideoAdOne() {
  showPlacement(kRewardedPlacement, &Ads_Manager::HandleShowResultOne);
}

// Answers false on the call that starts initialisation, even if the service becomes ready soon
// after, so a caller that wants the video should ask again later.
bool Ads_Manager::isRewardedReady() {
  if (!isAdInitialized) {
    InitializeAds();
    return false;
  }
  return Advertising::isReady(kRewardedPlacement);
}

// True means that initialisation was started earlier, not that it succeeded; use isRewardedReady
// to learn whether a video can be shown.
bool Ads_Manager::CheckInitialization() {
  if (isAdInitialized) {
    return true;
  }
  InitializeAds();
  return false;
}

// Neither result handler grants a reward; only a failure is worth a line.
void Ads_Manager::HandleShowResult(platform::ShowResult result) {
  if (result == platform::ShowResult::failed) {
    platform::Log::error("Video failed to show.");
  }
}

void Ads_Manager::HandleShowResultOne(platform::ShowResult result) {
  HandleShowResult(result);
}

// Pays out once per setting of rewardNumber. With 1, a balance of 250 coins becomes 350; with 2 or
// 3, one spin is added.
void Ads_Manager::Reward() {
  if (rewardNumber == kFirstSpinReward || rewardNumber == kSecondSpinReward) {
    SpinReward();
  } else if (rewardNumber == kCoinReward) {
    Progress::setInt(keys::kCoins, Progress::getInt(keys::kCoins) + kCoinsPerReward);
    Progress::save();
  }
  // Reset even when the number matched no reward, so a second call grants nothing until a new
  // number is set.
  rewardNumber = kNoReward;
}

void Ads_Manager::SpinReward() {
  Progress::setInt(keys::kTotalSpin, Progress::getInt(keys::kTotalSpin) + kSpinsPerReward);
  Progress::save();
}

void Ads_Manager::OnApplicationQuit() {
  Progress::setInt(keys::kCurrentUnlockedSling, 0);
}

}  // namespace game

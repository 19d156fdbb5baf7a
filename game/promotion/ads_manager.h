#pragma once

// The one connection to the advertising service: it initialises the service once with the
// game's identifier, and shows a placement only when the service already has one ready, so a
// caller never waits for an advertisement. It also keeps the reward counters of rewarded videos.

#include <string>
#include <string_view>

#include "platform/core/class_state.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/services/advertising.h"

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class Ads_Manager final : public platform::Component {
 public:
  static constexpr std::string_view kInterstitialPlacement = "video";
  static constexpr std::string_view kRewardedPlacement = "rewardedVideo";
  static constexpr int kCoinReward = 1;
  static constexpr int kFirstSpinReward = 2;
  static constexpr int kSecondSpinReward = 3;
  static constexpr int kCoinsPerReward = 100;
  static constexpr int kSpinsPerReward = 1;
  static constexpr int kNoReward = 0;
  static constexpr int kNeverSleep = -1;
  // A new player sees no advertisement before finishing a first level.
  static constexpr int kLevelBeforeTheFirstAdvertisement = 1;

  static inline platform::ClassWide<platform::Ref<Ads_Manager>> Instance;

  std::string serviceAdID;
  bool enableTestMode = false;
  bool isAdInitialized = false;
  // The reward `Reward` grants: 1 coins, 2 or 3 a spin, anything else nothing.
  int rewardNumber = kNoReward;

  void Show_Service_Video();
  void ShowServiceVideoAd();
  void Show_Service() { ShowServiceVideoAd(); }
  void ShowServiceRewardedVideoAd();
  void ShowServiceRewardedVideoAdOne();
  bool isRewardedReady();
  bool CheckInitialization();
  bool IsInternetConnection() { return true; }
  void InitializeAds();
  void InitServiceAds();
  void HandleShowResult(platform::ShowResult result);
  void HandleShowResultOne(platform::ShowResult result);
  void Reward();
  void SpinReward();
  // Run when the application quits.
  void OnApplicationQuit();

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<Ads_Manager>& type);

 protected:
  void awake() override;
  void start() override;
  // A quit asked for by the game is seen in the frame it was asked.
  void onApplicationQuit() override;

 private:
  // Shows `placement` if the service has it ready; nothing otherwise.
  void showPlacement(std::string_view placement,
                     void (Ads_Manager::*handler)(platform::ShowResult));
};

}  // namespace game

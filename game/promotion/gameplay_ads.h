#pragma once

// The gameplay scene's offer of another game of ours: it shows the picture of a game picked at
// random among those not installed on the device, and a tap opens its store page. Installed
// games leave the lists for as long as the component lives.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/class_state.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class GameplayAds final : public platform::Component {
 public:
  // The game counts and picks games with 8-bit numbers.
  static constexpr std::size_t kMostGames = 255;

  static inline platform::ClassWide<platform::Ref<GameplayAds>> instance;

  // Parallel lists: the same index is the same game.
  std::vector<std::string> gamesLinks;
  std::vector<std::string> gameBundleIds;
  std::vector<std::shared_ptr<platform::Sprite>> adsImages;
  std::uint8_t rand = 0;
  std::uint8_t totalGamesNotInstalled = 0;
  platform::Ref<platform::Image> currentAdImage;

  void ShowOurGameAd();
  bool CheckInternet();
  void ShowCustomAd();
  void CheckForAlreadyInstalledGames();
  bool CheckAppInstallation(const std::string& bundleId);
  void OpenLink();
  void CloseAd();

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<GameplayAds>& type);

 protected:
  void start() override;

 private:
  // Cuts the lists to the games all three describe, and to the most the counters can hold.
  void KeepListsInStep();
};

}  // namespace game

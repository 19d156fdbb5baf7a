#pragma once

// The menu's promotion picture: every second time its scene is built it shows one of four
// pictures of our other games, picked at random, and a tap opens that game's store page.
// Whether this time is a showing one is kept in the progress store ("CentralAdPref"), so the
// rhythm goes on across starts of the game.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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

class CentralAdManager final : public platform::Component {
 public:
  // The store pages of the four promoted games, in the order of `AdSprites`.
  static constexpr std::array<std::string_view, 4> kStoreLinks = {
      "https://tightspot.example/games/harbour",
      "https://tightspot.example/games/desert-run",
      "https://tightspot.example/games/night-city",
      "https://tightspot.example/games/snowbound",
  };
  // "CentralAdPref": nothing stored yet, show next time, shown this time.
  static constexpr int kFreshInstall = 0;
  static constexpr int kShowThisTime = 1;
  static constexpr int kShownLastTime = 2;

  platform::Ref<platform::Image> CentralImage;
  platform::Ref<platform::SceneObject> CentralImageObj;
  std::vector<std::shared_ptr<platform::Sprite>> AdSprites;
  std::map<std::shared_ptr<platform::Sprite>, std::string> MyDictionary;

  // Opens the store page of the picture on show.
  void GoToAdLink();

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<CentralAdManager>& type);

 protected:
  void start() override;

 private:
  void BuildDictionary();
  void PickPicture();
};

}  // namespace game

#pragma once

// The garage's words that follow the player's progress. The unlock button is green and reads
// "UNLOCK" once the star total reaches the shown car's threshold; short of it, it is greyed and
// says how many stars are missing beside a star. The line under each locked car's name tells
// what unlocks it until the car is owned, and then that it is the player's.

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

class SelectCar;

class GarageLabels final : public platform::Component {
 public:
  static constexpr std::string_view kUnlockText = "UNLOCK";
  static constexpr std::string_view kShortPrefix = "Need ";
  static constexpr std::string_view kShortSuffix = " more";
  static constexpr std::string_view kOwnedText = "Yours to drive";
  static constexpr platform::Color kAvailableColour{0.184f, 0.62f, 0.239f, 1};
  static constexpr platform::Color kShortColour{0.36f, 0.38f, 0.43f, 1};

  platform::Ref<SelectCar> SC;
  platform::Ref<platform::Image> BuyButtonImage;
  platform::Ref<platform::Text> BuyButtonLabel;
  platform::Ref<platform::SceneObject> StarIcon;
  platform::Ref<platform::Text> JeepRequirement;
  platform::Ref<platform::Text> MustangRequirement;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void update() override;

 private:
  void showButton(int missing);
  void showOwnership(const platform::Ref<platform::Text>& label, std::string_view key, int& shown);

  // What is on show, so the words are written only when it changes.
  std::string shownCar_;
  int shownMissing_ = 0;
  bool buttonWritten_ = false;
  int jeepOwned_ = -1;
  int mustangOwned_ = -1;
};

}  // namespace game

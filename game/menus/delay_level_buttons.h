#pragma once

// The level-complete panel's buttons. They appear 2.5 s (real time) after the panel; after a
// level whose layout is tagged "RatingLevel" a player who has not rated the game yet is first
// asked to, and the buttons follow 2 s (game time) after that prompt closes.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class DelayLevelButtons final : public platform::Component {
 public:
  static constexpr float kButtonsDelayRealSeconds = 2.5f;
  // The wait after the rating prompt, in two steps of game time.
  static constexpr float kAfterPromptStepSeconds = 1.0f;
  static constexpr int kRated = 1;
  static constexpr std::string_view kStartLine = "DelayLevelButtons: level complete panel shown";
  static constexpr std::string_view kShowingLine = "Turning On Level COmplete buttonms";

  platform::Ref<platform::SceneObject> CompleteButtons;
  // The rating prompt; with none configured the buttons are shown in its place.
  platform::Ref<platform::SceneObject> RatingPanel;
  platform::Ref<platform::SceneObject> TopStarsPanel;

  void SkipAdPanels();
  // Called by the rating prompt as it closes.
  void DelayForRatePanel();

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<DelayLevelButtons>& type);

 protected:
  void onEnable() override;

 private:
  platform::Sequence showButtonsOrPrompt();
  platform::Sequence showButtonsAfterPrompt();
};

}  // namespace game

#pragma once

// The rating prompt. After enough starts of the game it asks for one to five stars: four or
// five go to the game's store page, fewer open a feedback form that is sent through the
// player's mail application, and the later button asks again a few starts on. Once the player
// has been to the store page it never asks again.
//
// Closing the prompt, whichever way, lets the level-complete sequence go on: `DLB` holds the
// calls wired to it in the scene (the complete panel's second stage).

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/call_list.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class RateGame final : public platform::Component {
 public:
  static constexpr int kDefaultRemindRating = 3;
  static constexpr int kFewestStars = 1;
  static constexpr int kLowestStoreRating = 4;
  static constexpr int kNoRating = 0;
  static constexpr int kRated = 1;
  static constexpr std::string_view kMailRule =
      "----------------------------------------------------------\n";

  std::string link;
  std::string mailTo;
  int remindRating = kDefaultRemindRating;
  std::vector<platform::Ref<platform::Button>> starButton;
  platform::Ref<platform::SceneObject> ParentPanel;
  platform::Ref<platform::SceneObject> mainPanel;
  platform::Ref<platform::Button> acceptButton;
  platform::Ref<platform::SceneObject> ratingMarketPanel;
  platform::Ref<platform::SceneObject> feedBackPanel;
  platform::Ref<platform::InputField> userMail;
  platform::Ref<platform::InputField> userMessage;
  // Called each time the prompt closes; the scene wires it to the level-complete panel.
  platform::CallList DLB;
  int ratedApp = kNoRating;

  void Init(int gameOpenCounter);
  void RateApplication(int rate);
  void AcceptRating();
  void ShowRateMarket();
  void RateMarket();
  void ShowFeedBack();
  void SendMail();
  void RateLater();
  // The argument is not used: every way of closing is the same.
  void CloseWindow(bool isRated);

  // The mail's body and subject, as the feedback form would send them now.
  std::string FeedbackBody() const;
  std::string FeedbackSubject() const;

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<RateGame>& type);

 protected:
  void update() override;
  void onDisable() override;

 private:
  static bool Showing(const platform::Ref<platform::SceneObject>& panel);
};

}  // namespace game

/*
 * Decides from a start count whether to ask for a star rating, then steers the player by switching
 * panels on and off. `Init` sets the opening state, `RateApplication` records the stars in
 * `ratedApp`, and `AcceptRating` branches on that number to the store link or the feedback form.
 * The reminder threshold and the rated mark are kept in the progress store, while `ratedApp` lives
 * with the component. The closing methods switch `ParentPanel` off and do not call `DLB`
 * themselves; that happens in `onDisable`.
 */
#include "game/promotion/rate_game.h"

#include "game/state/custom_player_prefs.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/quoted_text.h"
#include "platform/scene/component_registry.h"
#include "platform/services/links.h"
#include "platform/store/progress.h"

namespace game {

using platform::Progress;

namespace {

constexpr std::string_view kApplicationVersion = TIGHT_SPOT_VERSION;

// A field that is not linked reads as empty text, so the mail can still be put together without
// it.
std::string textOf(const platform::Ref<platform::InputField>& field) {
  const platform::InputField* input = field.get();
  return input ? input->text() : std::string();
}

}  // namespace

void RateGame::describeFields(platform::FieldVisitor& fields) {
  fields("link", link);
  fields("mailTo", mailTo);
  fields("remindRating", remindRating);
  fields("starButton", starButton);
  fields("ParentPanel", ParentPanel);
  fields("mainPanel", mainPanel);
  fields("acceptButton", acceptButton);
  fields("ratingMarketPanel", ratingMarketPanel);
  fields("feedBackPanel", feedBackPanel);
  fields("userMail", userMail);
  fields("userMessage", userMessage);
  fields("DLB", DLB);
}

void RateGame::describeOperations(platform::ComponentTypeBuilder<RateGame>& type) {
  type.operation("RateApplication", &RateGame::RateApplication)
      .operation("AcceptRating", &RateGame::AcceptRating)
      .operation("ShowRateMarket", &RateGame::ShowRateMarket)
      .operation("RateMarket", &RateGame::RateMarket)
      .operation("ShowFeedBack", &RateGame::ShowFeedBack)
      .operation("SendMail", &RateGame::SendMail)
      .operation("RateLater", &RateGame::RateLater)
      .operation("CloseWindow", &RateGame::CloseWindow);
}

void RateGame::Init(int gameOpenCounter) {
  // Until the later button has stored a threshold, the configured `remindRating` serves. With 3,
  // starts 1 and 2 are passed over and start 3 asks.
  int reminder = Progress::getInt(keys::kRemindRating, remindRating);
  bool rated = Progress::getInt(keys::kIsAppRated, kNoRating) == kRated;
  platform::Log::info("Game open: " + std::to_string(gameOpenCounter) + ", remind rating: " +
                      std::to_string(reminder) + ", is app rated: " + (rated ? "True" : "False"));
  if (gameOpenCounter < reminder || rated) {
    platform::setActive(mainPanel, false);
  } else {
    ratedApp = kNoRating;
    // A rate of 0 clears the stars but, being below `kFewestStars`, does not touch the accept
    // button, which is why that is switched off separately below.
    RateApplication(kNoRating);
    platform::setActive(mainPanel, true);
    if (platform::Button* accept = acceptButton.get()) {
      accept->setInteractable(false);
    }
  }
  // With these two off, a hidden main panel leaves nothing showing, and `update` then closes the
  // prompt.
  platform::setActive(ratingMarketPanel, false);
  platform::setActive(feedBackPanel, false);
}

void RateGame::RateApplication(int rate) {
  ratedApp = rate;
  if (platform::Button* accept = acceptButton.get(); accept && rate >= kFewestStars) {
    accept->setInteractable(true);
  }
  for (std::size_t i = 0; i < starButton.size(); ++i) {
    platform::Button* star = starButton[i].get();
    if (!star) {
      continue;
    }
    // Index i stands for i + 1 stars: a rate of 3 switches on the children of stars 0, 1 and 2 and
    // switches off those of the rest. The star buttons themselves stay active, so the player can
    // still change the choice.
    bool filled = static_cast<int>(i) < rate;
    for (platform::Transform* child : star->transform().children()) {
      child->sceneObject().setActive(filled);
    }
  }
}

void RateGame::AcceptRating() {
  // With the limit at 4, a rate of 4 goes to the store and 3 goes to the feedback form.
  if (ratedApp >= kLowestStoreRating) {
    ShowRateMarket();
  } else {
    ShowFeedBack();
  }
}

void RateGame::ShowRateMarket() {
  platform::setActive(ParentPanel, false);
  RateMarket();
}

void RateGame::RateMarket() {
  // Only a store page that really opened counts as rated; a link the system refused leaves the
  // prompt to ask again.
  if (platform::Links::open(link)) {
    // `Init` reads this mark and keeps the main panel hidden from then on, whatever the start
    // count.
    Progress::setInt(keys::kIsAppRated, kRated);
  } else {
    platform::Log::warning("RateGame on " + platform::quotedForLine(sceneObject().name()) +
                           ": the store link could not be opened; the game is not marked rated");
  }
}

void RateGame::ShowFeedBack() {
  platform::setActive(mainPanel, false);
  // Switched on in the same call that hides the main panel, so `update` still finds a panel
  // showing and leaves the prompt open.
  platform::setActive(feedBackPanel, true);
}

// Reads `ratedApp` and the message field at the time of the call, so it has to run before either
// is reset.
std::string RateGame::FeedbackBody() const {
  std::string body(kMailRule);
  body += "Application Build Version: ";
  body += kApplicationVersion;
  body += "\nUser Rate: " + std::to_string(ratedApp) + "\n";
  body += kMailRule;
  body += "\nFeedback Message:\n";
  body += kMailRule;
  body += textOf(userMessage);
  body += "\n";
  body += kMailRule;
  return body;
}

std::string RateGame::FeedbackSubject() const {
  return "Feedback Mail (" + textOf(userMail) + ")";
}

void RateGame::SendMail() {
  // Built once and kept, so the mail and the log line below carry the same text.
  std::string body = FeedbackBody();
  // The player's texts only ever fill the subject and body, encoded; the address comes from
  // the configuration and must be a plain one.
  if (std::optional<std::string> mail =
          platform::Links::mailLink(mailTo, FeedbackSubject(), body)) {
    platform::Links::open(*mail);
  } else {
    platform::Log::warning("RateGame on " + platform::quotedForLine(sceneObject().name()) +
                           ": mailTo '" + platform::quotedForLine(mailTo) +
                           "' is not a plain mail address; no feedback mail is sent");
  }
  platform::Log::info("Mail send:\n" + body);
  CloseWindow(false);
}

void RateGame::RateLater() {
  // Adds the step to the stored threshold, not to the current start count: with a step of 3 and
  // nothing stored it becomes 6, and the next time 9.
  Progress::setInt(keys::kRemindRating,
                   Progress::getInt(keys::kRemindRating, remindRating) + remindRating);
  platform::setActive(ParentPanel, false);
}

void RateGame::CloseWindow(bool isRated) {
  (void)isRated;
  platform::setActive(ParentPanel, false);
}

void RateGame::update() {
  // Brought up on a start that is not its turn, the prompt has no question to show: rather
  // than leave the player before an empty backdrop, it closes, and the level goes on.
  if (!Showing(mainPanel) && !Showing(ratingMarketPanel) && !Showing(feedBackPanel)) {
    CloseWindow(false);
  }
}

bool RateGame::Showing(const platform::Ref<platform::SceneObject>& panel) {
  const platform::SceneObject* object = panel.get();
  // A panel that is not linked counts as not showing, so it cannot hold the prompt open.
  return object && object->activeSelf();
}

void RateGame::onDisable() {
  // A scene being taken down closes no prompt.
  if (!sceneObject().isDestroyed()) {
    DLB.invoke();
  }
}

}  // namespace game

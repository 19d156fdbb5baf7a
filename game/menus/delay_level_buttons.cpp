/*
 * Brings up the level-complete buttons after a delay, or a rating prompt in their place. Enabling
 * the component starts a sequence that ends in one or the other; after the prompt,
 * DelayForRatePanel() starts a second sequence that ends in the buttons.
 */
#include "game/menus/delay_level_buttons.h"

#include "game/level/general.h"
#include "game/state/custom_player_prefs.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/store/progress.h"

namespace game {

void DelayLevelButtons::describeFields(platform::FieldVisitor& fields) {
  fields("CompleteButtons", CompleteButtons);
  fields("RatingPanel", RatingPanel);
  fields("TopStarsPanel", TopStarsPanel);
}

void DelayLevelButtons::describeOperations(
    platform::ComponentTypeBuilder<DelayLevelButtons>& type) {
  type.operation("SkipAdPanels", &DelayLevelButtons::SkipAdPanels)
      .operation("DelayForRatePanel", &DelayLevelButtons::DelayForRatePanel);
}

void DelayLevelButtons::onEnable() {
  if (TopStarsPanel) {
    TopStarsPanel->setActive(false);
  }
  platform::Log::info(kStartLine);
  startSequence(showButtonsOrPrompt());
}

platform::Sequence DelayLevelButtons::showButtonsOrPrompt() {
  // Taken before the wait, so the choice below rests on the layout played when the sequence began.
  platform::Ref<platform::SceneObject> layout = General::layoutBeingPlayed(engine());
  // Counted in real seconds, so a slowed or stopped game clock does not hold the buttons back.
  co_await platform::WaitRealtimeSeconds(kButtonsDelayRealSeconds);
  platform::Log::info(kShowingLine);
  // Without a prompt to show, the player would be left on a panel with no way on.
  if (General::isRatingLevel(layout.get()) && RatingPanel) {
    if (platform::Progress::getInt(keys::kIsAppRated) == kRated) {
      SkipAdPanels();
    } else {
      RatingPanel->setActive(true);
    }
    co_return;
  }
  SkipAdPanels();
}

void DelayLevelButtons::SkipAdPanels() {
  if (CompleteButtons) {
    CompleteButtons->setActive(true);
  }
}

void DelayLevelButtons::DelayForRatePanel() {
  // A call while the component is inactive or disabled is ignored and starts no sequence.
  if (isActiveAndEnabled()) {
    startSequence(showButtonsAfterPrompt());
  }
}

platform::Sequence DelayLevelButtons::showButtonsAfterPrompt() {
  if (General* level = General::Instance.get().get()) {
    level->ShowLargeBanner();
  }
  // The two waits add up: the buttons come after twice kAfterPromptStepSeconds, whether or not
  // there was a level to show the banner.
  co_await platform::WaitSeconds(kAfterPromptStepSeconds);
  co_await platform::WaitSeconds(kAfterPromptStepSeconds);
  SkipAdPanels();
}

}  // namespace game

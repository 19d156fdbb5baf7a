/*
 * Runs three delayed, one-time lesson stages that share one pattern. Enabling a stage checks its
 * key in the progress store; if the key is absent, a sequence waits, activates the panel and then
 * stores the key. Each stage has its own key, so none depends on another having run.
 */
#include "game/tutorials/enable_tutorials.h"

#include "game/level/general.h"
#include "game/state/custom_player_prefs.h"
#include "platform/core/fields.h"
#include "platform/store/progress.h"

namespace game {
namespace {

// Only the key's presence counts; this is what is stored under it.
constexpr int kStageSeen = 1;

// Tests presence, not value: a stored 0 would count as seen just as the 1 written here does.
bool stageSeen(std::string_view key) {
  return platform::Progress::hasKey(key);
}

}  // namespace

void EnableFirstTutorial::describeFields(platform::FieldVisitor& fields) {
  fields("FirstTutorialPanel", FirstTutorialPanel);
  fields("TouchPad", TouchPad);
}

void EnableFirstTutorial::onEnable() {
  if (!stageSeen(keys::kTutorial)) {
    startSequence(first_tutoril());
  }
}

platform::Sequence EnableFirstTutorial::first_tutoril() {
  co_await platform::WaitSeconds(kDelaySeconds);
  platform::setActive(FirstTutorialPanel, true);
  // The first stage also hides the touchpad and, when a level controller lives, calls
  // ChangeAlphaToLow on it; the other two stages just show their panel.
  if (TouchPad) {
    TouchPad->setActive(false);
  }
  if (General* level = General::Instance.get().get()) {
    level->ChangeAlphaToLow();
  }
  // Stored after the panel is activated, so a wait that is cut short leaves no key behind.
  platform::Progress::setInt(keys::kTutorial, kStageSeen);
}

void EnableSecondTutorial::describeFields(platform::FieldVisitor& fields) {
  fields("SecondTutorialPanel", SecondTutorialPanel);
}

void EnableSecondTutorial::onEnable() {
  if (!stageSeen(keys::kTutorial1)) {
    startSequence(second_tutoril());
  }
}

platform::Sequence EnableSecondTutorial::second_tutoril() {
  co_await platform::WaitSeconds(kDelaySeconds);
  platform::setActive(SecondTutorialPanel, true);
  platform::Progress::setInt(keys::kTutorial1, kStageSeen);
}

void EnableThirdTutorial::describeFields(platform::FieldVisitor& fields) {
  fields("ThirdTutorialPanel", ThirdTutorialPanel);
}

void EnableThirdTutorial::onEnable() {
  if (!stageSeen(keys::kTutorial2)) {
    startSequence(third_tutoril());
  }
}

platform::Sequence EnableThirdTutorial::third_tutoril() {
  co_await platform::WaitSeconds(kDelaySeconds);
  platform::setActive(ThirdTutorialPanel, true);
  platform::Progress::setInt(keys::kTutorial2, kStageSeen);
}

}  // namespace game

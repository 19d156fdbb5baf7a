/*
 * Runs one-shot timers tied to a panel's activation: onEnable starts a coroutine that waits once
 * and then shows a button or hides the component's own object. Waits before buttons use real time
 * and waits before hiding use game time. Where something has to be undone, onDisable does it, so
 * the undoing does not depend on the wait having finished.
 */
#include "game/menus/delayed_panels.h"

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"

namespace game {
namespace {

using platform::WaitRealtimeSeconds;
using platform::WaitSeconds;

using platform::setActive;

}  // namespace

void DelayDismiss::describeFields(platform::FieldVisitor& fields) {
  fields("CrossButton", CrossButton);
}

void DelayDismiss::onEnable() {
  startSequence(showCrossButton());
}

platform::Sequence DelayDismiss::showCrossButton() {
  co_await WaitRealtimeSeconds(kDelayRealSeconds);
  setActive(CrossButton, true);
}

void DelayLaterButton::describeFields(platform::FieldVisitor& fields) {
  fields("LaterButton", LaterButton);
}

void DelayLaterButton::onEnable() {
  startSequence(showLaterButton());
}

platform::Sequence DelayLaterButton::showLaterButton() {
  co_await WaitRealtimeSeconds(kDelayRealSeconds);
  setActive(LaterButton, true);
}

void OnGameOver::describeFields(platform::FieldVisitor& fields) {
  fields("RestartButtons", RestartButtons);
  fields("TopStarsPanel", TopStarsPanel);
}

void OnGameOver::onEnable() {
  // Hidden at once rather than after the wait, so the restart buttons' 2 s delay does not apply to
  // it.
  setActive(TopStarsPanel, false);
  startSequence(showRestartButtons());
}

platform::Sequence OnGameOver::showRestartButtons() {
  co_await WaitRealtimeSeconds(kDelayRealSeconds);
  platform::Log::info(kShowingLine);
  setActive(RestartButtons, true);
}

void OnPauseEnable::describeFields(platform::FieldVisitor& fields) {
  fields("PauseButtons", PauseButtons);
}

void OnPauseEnable::onEnable() {
  startSequence(showPauseButtons());
}

void OnPauseEnable::onDisable() {
  // The buttons must be inactive again before the next opening, otherwise they would already be
  // visible while the new 2 s wait runs.
  setActive(PauseButtons, false);
}

platform::Sequence OnPauseEnable::showPauseButtons() {
  co_await WaitRealtimeSeconds(kDelayRealSeconds);
  setActive(PauseButtons, true);
}

void DisableItself::onEnable() {
  startSequence(hideItself());
}

platform::Sequence DisableItself::hideItself() {
  co_await WaitSeconds(kShownSeconds);
  sceneObject().setActive(false);
}

void AutoDisableCrashNotice::onEnable() {
  startSequence(hideItself());
}

// Switching only the component off must not let an earlier wait hide the notice later.
void AutoDisableCrashNotice::onDisable() {
  stopAllSequences();
}

platform::Sequence AutoDisableCrashNotice::hideItself() {
  co_await WaitSeconds(kShownSeconds);
  sceneObject().setActive(false);
}

void MidTextHandler::describeFields(platform::FieldVisitor& fields) {
  fields("GUI", GUI);
  fields("DragPanelImage", DragPanelImage);
}

void MidTextHandler::onEnable() {
  startSequence(hideItself());
}

// Gives the controls back here rather than at the end of hideItself, so a message hidden by
// something else before its 1.8 s are over restores them too. The image and the GUI are restored
// independently, so a missing image does not keep the GUI hidden.
void MidTextHandler::onDisable() {
  if (DragPanelImage) {
    DragPanelImage->setRaycastTarget(true);
  }
  setActive(GUI, true);
}

platform::Sequence MidTextHandler::hideItself() {
  co_await WaitSeconds(kShownSeconds);
  sceneObject().setActive(false);
}

}  // namespace game

#pragma once

// Panels that do not show everything at once. Each of these starts one wait when its object is
// shown and acts once when the wait is over: buttons appear a moment after their panel (so a
// player does not tap them by accident while the panel slides in), notices hide themselves, and
// the middle-of-screen message gives the driving controls back when it goes.
//
// Waits in real time run on while the game is paused; waits in game time stop with it. A panel
// hidden before its wait is over leaves things as they were.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace platform {
class Image;
}

namespace game {

// The close button of a panel appears 2.3 s (real time) after the panel.
class DelayDismiss final : public platform::Component {
 public:
  static constexpr float kDelayRealSeconds = 2.3f;

  platform::Ref<platform::SceneObject> CrossButton;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void onEnable() override;

 private:
  platform::Sequence showCrossButton();
};

// The later button of a panel appears 2.5 s (real time) after the panel.
class DelayLaterButton final : public platform::Component {
 public:
  static constexpr float kDelayRealSeconds = 2.5f;

  platform::Ref<platform::SceneObject> LaterButton;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void onEnable() override;

 private:
  platform::Sequence showLaterButton();
};

// The game-over panel's buttons appear 2 s (real time) after the panel.
class OnGameOver final : public platform::Component {
 public:
  static constexpr float kDelayRealSeconds = 2.0f;
  static constexpr std::string_view kShowingLine = "Turning On Restart buttonms";

  platform::Ref<platform::SceneObject> RestartButtons;
  // The driving view's stars and level name, hidden under the panel's own title; may be empty.
  platform::Ref<platform::SceneObject> TopStarsPanel;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void onEnable() override;

 private:
  platform::Sequence showRestartButtons();
};

// The pause panel's buttons appear 2 s (real time) after each opening and hide as it closes, so
// the delay repeats at every pause.
class OnPauseEnable final : public platform::Component {
 public:
  static constexpr float kDelayRealSeconds = 2.0f;

  platform::Ref<platform::SceneObject> PauseButtons;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  platform::Sequence showPauseButtons();
};

// A notice that hides itself 5 s (game time) after it is shown.
class DisableItself final : public platform::Component {
 public:
  static constexpr float kShownSeconds = 5.0f;

 protected:
  void onEnable() override;

 private:
  platform::Sequence hideItself();
};

// The crash notice (stars left) hides itself 4 s (game time) after it is shown; a new crash
// shows it again and starts the wait over.
class AutoDisableCrashNotice final : public platform::Component {
 public:
  static constexpr float kShownSeconds = 4.0f;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  platform::Sequence hideItself();
};

// The message in the middle of the screen hides itself 1.8 s (game time) after it is shown;
// once it is gone the driving controls and the camera drag area come back.
class MidTextHandler final : public platform::Component {
 public:
  static constexpr float kShownSeconds = 1.8f;

  platform::Ref<platform::SceneObject> GUI;
  platform::Ref<platform::Image> DragPanelImage;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  platform::Sequence hideItself();
};

}  // namespace game

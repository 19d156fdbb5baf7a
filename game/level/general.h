#pragma once

// The level controller of the gameplay scene. It starts the level (outcome flags, stars, the
// opening camera flight), watches the two outcome flags each frame and runs the matching end
// sequence once, serves the pause and end-of-level buttons, and holds the driving controls:
// pedal and steering flags read by the car, the control method, the gear and the camera switch.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/level.h"
#include "game/state/level_controls.h"
#include "platform/core/class_state.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace platform {
class Animator;
class Engine;
class AudioSource;
class Camera;
class Image;
class Text;
}  // namespace platform

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class CameraControl;
class CarController;
class CollisionEffect;
class TopDownCamera;

// One row of the opening-flight table: what the camera animator plays at level start and when
// the controls appear.
struct OpeningFlight {
  enum class Kind { none, playState, loadController };
  Kind kind = Kind::none;
  std::string state;          // the animator state, for playState
  float speed = 0;            // the animator's playback speed, for playState
  std::vector<float> delays;  // seconds of game time until cam_Enable, one sequence each
};

class General final : public LevelControls {
 public:
  static constexpr int kLastLevelIndex = Level::kCount - 1;
  static constexpr std::string_view kMainMenuScene = "MainMenu - Baked";
  static constexpr std::string_view kLayoutPrefix = Level::kLayoutPrefix;
  static constexpr std::string_view kRatingLevelTag = "RatingLevel";

  // The layout object of the level being played ("Level" + its one-based number), if active.
  static platform::SceneObject* layoutBeingPlayed(const platform::Engine& engine);
  // A layout after which the game asks for a rating in place of an advertisement.
  static bool isRatingLevel(const platform::SceneObject* layout);
  static constexpr std::string_view kLevelStartEvent = "level_start_v72";
  static constexpr std::string_view kLevelCompleteEvent = "level_complete_v72";
  static constexpr std::string_view kLevelIndexParam = "level_index";
  static constexpr std::string_view kLevelFailedParam = "level_failed_v72";

  // End sequences.
  static constexpr float kBannerRealSeconds = 0.5f;
  static constexpr float kAdvertisementDelaySeconds = 1.0f;
  static constexpr float kPraiseSeconds = 2.0f;
  static constexpr float kPauseAdvertisementRealSeconds = 0.5f;
  static constexpr int kPraiseCount = 4;

  // Control methods as stored under "Controller".
  static constexpr int kButtonsMethod = 1;
  static constexpr int kSteeringMethod = 2;
  static constexpr int kTiltMethod = 3;

  // Gear lever and cameras.
  static constexpr platform::Vec3 kLeverForward{-30, 54, 0};
  static constexpr platform::Vec3 kLeverReverse{-30, -54, 0};
  static constexpr float kLeverStepPerFrame = 25;
  static constexpr float kTopDownDistance = 1.15f;
  static constexpr platform::Vec3 kTargetForward{0, 0, 0};
  static constexpr platform::Vec3 kTargetReverse{0, 180, 0};
  static constexpr float kRotValForward = 0;
  static constexpr float kRotValReverse = 180;
  static constexpr float kLowControlAlpha = 0.28f;

  // Opening flights.
  static constexpr std::string_view kNumberedFlightPrefix = "cam_level";
  static constexpr std::string_view kSharedFlightController = "cam_level_8";

  // --- class-wide state, reset by every level start ---
  static inline platform::ClassWide<platform::Ref<General>> Instance;

  // --- level flow ---
  platform::Ref<CameraControl> thisCameraController;
  platform::Ref<CollisionEffect> CE;
  platform::Ref<platform::Camera> topCamera;
  platform::Ref<platform::SceneObject> mainControls;
  platform::Ref<platform::SceneObject> pausePanel;
  platform::Ref<platform::SceneObject> gameoverPanel;
  platform::Ref<platform::SceneObject> completePanel;
  platform::Ref<platform::SceneObject> quitgamePanel;
  platform::Ref<platform::SceneObject> tutorialPanel;
  platform::Ref<platform::SceneObject> SecondTutorialPane;
  platform::Ref<platform::SceneObject> ThirdTutorialPanel;
  platform::Ref<platform::SceneObject> crashedImage;
  platform::Ref<platform::SceneObject> successImage;
  platform::Ref<platform::SceneObject> CrashInfo;
  platform::Ref<platform::Image> steeringWheel;
  platform::Ref<platform::Image> steeringWheelParent;
  platform::Ref<platform::Image> CautionImage;
  platform::Ref<platform::SceneObject> ReverseSensor;
  std::vector<platform::Ref<platform::SceneObject>> PointersStuff;
  platform::Ref<platform::Text> goodjob;
  platform::Ref<platform::AudioSource> clap_sound;

  // --- driving controls ---
  platform::Ref<platform::SceneObject> leftButton;
  platform::Ref<platform::SceneObject> rightButton;
  platform::Ref<platform::SceneObject> steeringControllsButton;
  platform::Ref<platform::SceneObject> tiltControlsButton;
  platform::Ref<platform::SceneObject> buttonControlsButton;
  platform::Ref<platform::SceneObject> Brake1;
  platform::Ref<platform::SceneObject> Brake2;
  platform::Ref<platform::SceneObject> gearLever;
  platform::Ref<TopDownCamera> TDC;
  platform::Ref<platform::SceneObject> CameraResetButton;
  platform::Ref<platform::Animator> anim;
  std::vector<platform::Ref<platform::Image>> ControllerImages;

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<General>& type);

  // --- buttons of the panels ---
  void PauseGameButton();
  void ResumeGameButton();
  void RestartButton();
  void NextLevelButton();
  void MainMenuButton();
  void QuitGameYes();
  void QuitGameNo();
  void DisableTutorials();

  // --- driving controls ---
  void ToogleAccelerate(bool pressed);
  void ToogleBrake(bool pressed);
  void Toogleft(bool pressed);
  void ToogleRight(bool pressed);
  void ControllerChangeButtons();
  void ControllerChangeSteering();
  void ControllerChangeTilt();
  void ReverseButton();
  void ChangeCamera();
  void SetInitialControllers();
  void Animation_work();
  void ChangeAlphaToLow();

  // The row of the opening-flight table for a zero-based level index.
  static OpeningFlight openingFlightFor(int levelIndex);

 protected:
  void awake() override;
  void start() override;
  void update() override;

 private:
  struct Praise {
    std::string_view text;
    int red, green, blue;
  };
  static const std::array<Praise, kPraiseCount> kPraises;

  platform::Sequence GameOverScreen();
  platform::Sequence LevelCompleteScreen();
  platform::Sequence PauseCustom();
  platform::Sequence cam_Enable(float delay);
  void showDefaultCamera();

  void moveGearLever();
  void watchOutcome();
  void answerBackKey();
  void showPraise();
  void storeCompletionKey();
  void requestInterstitial();
  void setWheelEnabled(bool enabled);
  struct ControlLayout;
  void applyControlLayout(const ControlLayout& layout);

  bool once = false;
  // Counts resumes, so a pause whose freeze is still pending sees that it was cancelled.
  int resumeCount_ = 0;
};

}  // namespace game

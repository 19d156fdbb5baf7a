/*
 * Tests derive from the fixture, set stored progress if they need to, and call build with a level.
 * Build wires the object graph by hand, activating the advertisement object and the UI object once
 * their components have been given their fields. The level itself starts in the next frame, so a
 * test can still change values between build and the first frame(). After that the helpers step
 * the engine frame by frame until a condition holds and report the time that passed on either the
 * game clock or the real one.
 */
#pragma once

// A gameplay level built in code: the level controller with every control and panel it drives,
// the camera with its animator and camera components, a car, the registry and the
// advertisement manager. Fresh engine, store, analytics and advertising for each test.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/cameras/camera_control.h"
#include "game/cameras/top_down_camera.h"
#include "game/level/general.h"
#include "game/mechanics/collision_effect.h"
#include "game/promotion/ads_manager.h"
#include "game/state/custom_player_prefs.h"
#include "game/state/game_manager.h"
#include "game/vehicle/car_controller.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/procedural_clips.h"
#include "platform/core/asset.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/services/advertising.h"
#include "platform/services/analytics.h"
#include "platform/store/progress.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

// The asset build gives the animator before the level starts. A level whose opening flight is of
// the loadController kind replaces it in its first frame.
inline constexpr const char* kFlightController = "cam_opening_flights";

class LevelFixture : public ::testing::Test {
 protected:
  // The pointers below own nothing. They refer to objects made through this engine and stay null
  // until build sets them, which is how a test that loops can tell whether its level exists yet.
  platform::Engine engine;
  General* general = nullptr;
  GameManager* registry = nullptr;
  Ads_Manager* ads = nullptr;
  CarController* car = nullptr;
  platform::SceneObject* camera = nullptr;
  platform::Animator* animator = nullptr;
  CameraControl* driving = nullptr;
  TopDownCamera* topDown = nullptr;
  CollisionEffect* crashSwing = nullptr;
  platform::SceneObject* cameraPoint = nullptr;
  platform::Image* wheel = nullptr;
  platform::Image* wheelBackdrop = nullptr;
  platform::Image* caution = nullptr;
  platform::Text* praise = nullptr;

  // These services are reached through static calls, so whatever one test left in them would
  // otherwise carry over into the next. General's static flags are not touched here:
  // LevelStartTest sets them beforehand and checks that the level's first frame clears them.
  LevelFixture() {
    platform::Progress::reset();
    platform::Log::clear();
    platform::Analytics::open({});
    platform::Analytics::setEnabled(true);
    platform::Advertising::reset();
    // The macro has to expand to a string literal, because it is joined to "/assets" by literal
    // concatenation.
    platform::AssetLibrary::setRoot(TIGHT_SPOT_SOURCE_DIR "/assets");
    // Has to come before build, which asks the asset library for the applause clip.
    platform::registerProceduralClips();
  }

  // Builds everything and runs the creation notifications; the level starts with the first frame.
  void build(int levelIndex, std::string levelBeingPlayed) {
    // The stored index counts from 0, while LevelBeingPlayed is the level's number as text, so
    // level 7 is build(6, "7"). The two arguments are written as given, which lets a test pass a
    // text that is not a number.
    platform::Progress::setInt(keys::kLevelNumber, levelIndex);
    registry = &engine.createObject("GameManager").addComponent<GameManager>();
    registry->LevelBeingPlayed = std::move(levelBeingPlayed);
    platform::SceneObject& adsObject = engine.createObject("Ads_Manager");
    // Kept inactive while the component is added and its id is set, so that the id is already in
    // place when the object becomes active.
    adsObject.setActive(false);
    ads = &adsObject.addComponent<Ads_Manager>();
    ads->serviceAdID = "house";
    adsObject.setActive(true);

    camera = &engine.createObject("topCamera");
    camera->addComponent<platform::Camera>();
    animator = &camera->addComponent<platform::Animator>();
    animator->setController(
        platform::AssetLibrary::load<platform::AnimatorController>(kFlightController));
    driving = &camera->addComponent<CameraControl>();
    // The flight owns the camera at first. The level enables this control and disables the
    // animator when it shows the driving controls, and tests check both.
    driving->setEnabled(false);
    topDown = &camera->addComponent<TopDownCamera>();
    topDown->setEnabled(false);
    crashSwing = &camera->addComponent<CollisionEffect>();
    crashSwing->setEnabled(false);

    platform::SceneObject& carObject = engine.createObject("Vantor");
    car = &carObject.addComponent<CarController>();
    // A child of the car, so the point the camera follows moves with it.
    cameraPoint = &engine.createObject("CameraPoint", &carObject.transform());
    // Wired as in the scene: the crash swing runs only with its camera and car.
    crashSwing->cam = camera->getComponent<platform::Camera>();
    crashSwing->Car = &carObject;
    driving->target = &cameraPoint->transform();

    platform::SceneObject& ui = engine.createObject("UI");
    // General is added to an inactive object, and the activation at the end of build comes after
    // its last field is set. Activating earlier would let it wake with references still null.
    ui.setActive(false);
    general = &ui.addComponent<General>();
    general->topCamera = camera->getComponent<platform::Camera>();
    general->anim = animator;
    general->thisCameraController = driving;
    general->TDC = topDown;
    general->CE = crashSwing;
    // Starts hidden because its becoming active is the signal tests wait for: it marks the end of
    // the opening flight and the start of driving.
    general->mainControls = &object("Controls", false);
    general->pausePanel = &object("PausePanel", false);
    general->gameoverPanel = &object("GameOverPanel", false);
    general->completePanel = &object("CompletePanel", false);
    general->quitgamePanel = &object("QuitPanel", false);
    general->tutorialPanel = &object("Tutorial", true);
    general->SecondTutorialPane = &object("Tutorial2", true);
    general->ThirdTutorialPanel = &object("Tutorial3", true);
    general->crashedImage = &object("Crashed", false);
    general->successImage = &object("Success", false);
    general->CrashInfo = &object("CrashInfo", true);
    general->ReverseSensor = &object("ReverseSensor", true);
    // One real object and one null slot, so code that goes through this list has to check each
    // entry before using it. PauseTest looks at the first entry after a resume.
    general->PointersStuff = {&object("Pointer", false), nullptr};
    // The wheel, its backdrop and the caution sign are hidden through the image's enabled flag and
    // not the object's active flag, so the fixture keeps the components and tests ask enabled().
    wheel = &object("Wheel", true).addComponent<platform::Image>();
    wheelBackdrop = &object("WheelBackdrop", true).addComponent<platform::Image>();
    caution = &object("Caution", true).addComponent<platform::Image>();
    general->steeringWheel = wheel;
    general->steeringWheelParent = wheelBackdrop;
    general->CautionImage = caution;
    praise = &object("GoodJob", false).addComponent<platform::Text>();
    general->goodjob = praise;
    auto& clap = object("Clap", true).addComponent<platform::AudioSource>();
    clap.setClip(platform::AssetLibrary::load<platform::AudioClip>(platform::kApplauseClip));
    general->clap_sound = &clap;
    general->leftButton = &object("LeftButton", true);
    general->rightButton = &object("RightButton", true);
    general->steeringControllsButton = &object("SteeringSwitch", true);
    general->tiltControlsButton = &object("TiltSwitch", false);
    general->buttonControlsButton = &object("ButtonsSwitch", false);
    general->Brake1 = &object("Brake1", true);
    general->Brake2 = &object("Brake2", false);
    general->gearLever = &object("GearLever", true);
    general->gearLever->transform().setLocalPosition(General::kLeverForward);
    general->CameraResetButton = &object("CameraResetButton", false);
    ui.setActive(true);
  }

  // The object is made without a parent, so activating UI at the end of build leaves the state
  // given here as it is.
  platform::SceneObject& object(const std::string& name, bool active) {
    platform::SceneObject& made = engine.createObject(name);
    made.setActive(active);
    return made;
  }

  // A player who has finished a first level; before that no advertisement is shown.
  void returningPlayer() { platform::Progress::setInt(keys::completionKey(1), 1); }

  void frame() { engine.runFrame(); }
  void frames(int count) { engine.runFrames(count); }
  // Game time stands still while the time scale is 0 and real time goes on, so a wait that spans a
  // pause must be measured on the real clock.
  double gameTime() const { return engine.time().time; }
  double realTime() const { return engine.time().unscaledTime; }

  // Runs frames until `done` holds; the real seconds it took, or a negative number after `limit`.
  double realSecondsUntil(const std::function<bool()>& done, double limit = 30) {
    // The condition is tested before any frame runs, so one that already holds gives 0. Otherwise
    // the result is a whole number of frames, which is why callers compare it with a tolerance of
    // kFrame.
    double from = realTime();
    while (!done()) {
      if (realTime() - from > limit) {
        return -1;
      }
      frame();
    }
    return realTime() - from;
  }
  double gameSecondsUntil(const std::function<bool()>& done, double limit = 30) {
    double from = gameTime();
    double realFrom = realTime();
    while (!done()) {
      // The limit is counted in real seconds although the result is in game seconds. With the time
      // scale at 0 game time would not advance, and a limit on it would leave the loop running for
      // ever.
      if (realTime() - realFrom > limit) {
        return -1;
      }
      frame();
    }
    return gameTime() - from;
  }

  // An empty reference counts as inactive. The answer is the object's own flag and ignores whether
  // a parent is inactive.
  bool active(const platform::Ref<platform::SceneObject>& object) const {
    return object && object->activeSelf();
  }
};

// One frame at the fixed headless rate, as a tolerance on measured times.
inline constexpr double kFrame = platform::kHeadlessFrameSeconds + 1e-6;

}  // namespace game

#include "app/component_catalogue.h"

#include <utility>

#include "game/cameras/camera_control.h"
#include "game/cameras/camera_point_set.h"
#include "game/cameras/reflection_manager.h"
#include "game/cameras/reset_camera.h"
#include "game/cameras/rotate_camera_around.h"
#include "game/cameras/set_camer_points.h"
#include "game/cameras/top_down_camera.h"
#include "game/cameras/winning_camera.h"
#include "game/garage/change_car.h"
#include "game/garage/main_menu_cars.h"
#include "game/garage/manage_car_bought.h"
#include "game/garage/on_buy_enable.h"
#include "game/garage/on_enable_garage_car.h"
#include "game/garage/select_car.h"
#include "game/garage/select_car_on_startup.h"
#include "game/garage/to_home.h"
#include "game/garage/unlock_display.h"
#include "game/mechanics/check_danger.h"
#include "game/mechanics/clock_script.h"
#include "game/mechanics/closing_barrier.h"
#include "game/mechanics/collision_effect.h"
#include "game/mechanics/detector.h"
#include "game/mechanics/floor_barrier.h"
#include "game/mechanics/make_stars_black.h"
#include "game/mechanics/mid_trigger_logic.h"
#include "game/mechanics/move_towards_parking.h"
#include "game/mechanics/reset_car_position.h"
#include "game/mechanics/respawn_allowed.h"
#include "game/mechanics/set_stars.h"
#include "game/mechanics/sphere_detection.h"
#include "game/mechanics/stars_amount_manage.h"
#include "game/mechanics/stars_to_turn_on.h"
#include "game/menus/delay_level_buttons.h"
#include "game/menus/delayed_panels.h"
#include "game/menus/main_menu.h"
#include "game/menus/panel_toggles.h"
#include "game/promotion/ads_manager.h"
#include "game/promotion/central_ad_manager.h"
#include "game/promotion/game_manager_rating.h"
#include "game/promotion/gameplay_ads.h"
#include "game/promotion/iacp.h"
#include "game/promotion/promotion_pictures.h"
#include "game/promotion/rate_game.h"
#include "game/promotion/show_ads.h"
#include "game/state/car_manager.h"
#include "game/state/game_manager.h"
#include "game/state/general.h"
#include "game/state/keyboard_driving.h"
#include "game/state/level_manager.h"
#include "game/state/panel_switch.h"
#include "game/tutorials/disable_non_tutorial.h"
#include "game/tutorials/enable_tutorials.h"
#include "game/vehicle/car_controller.h"
#include "game/vehicle/child_wheels.h"
#include "game/vehicle/get_ground_hit_script.h"
#include "game/vehicle/hold_position.h"
#include "game/vehicle/paint.h"
#include "game/vehicle/play_car_engine_sound.h"
#include "game/vehicle/start_engine.h"
#include "game/vehicle/steering_wheel.h"
#include "game/vehicle/temp_script.h"
#include "game/vehicle/turn_loop_engine.h"

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/procedural_clips.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/built_in_assets.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/icon_sprites.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer_event_dispatcher.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/touchpad.h"

namespace app {
namespace {

void registerEngineComponents(platform::ComponentRegistry& registry) {
  registry.add<platform::Animator>("Animator");
  registry.add<platform::AudioSource>("AudioSource")
      .operation("Play", &platform::AudioSource::play)
      .operation("Stop", &platform::AudioSource::stop);
  registry.add<platform::Camera>("Camera");
  registry.add<platform::Environment>("Environment");
  registry.add<platform::Light>("Light");
  registry.add<platform::MeshRenderer>("MeshRenderer");
  registry.add<platform::Canvas>("Canvas");
  registry.add<platform::RectTransform>("RectTransform");
  registry.add<platform::Image>("Image");
  registry.add<platform::Text>("Text");
  registry.add<platform::Button>("Button");
  registry.add<platform::Slider>("Slider");
  registry.add<platform::Toggle>("Toggle");
  registry.add<platform::PointerEventDispatcher>("PointerEventDispatcher");
  registry.add<platform::Touchpad>("Touchpad");
  registry.add<platform::RigidBody>("RigidBody");
  registry.add<platform::BoxCollider>("BoxCollider");
  registry.add<platform::SphereCollider>("SphereCollider");
  registry.add<platform::CapsuleCollider>("CapsuleCollider");
  registry.add<platform::MeshCollider>("MeshCollider");
  registry.add<platform::WheelCollider>("WheelCollider");
}

void registerLevelFlow(platform::ComponentRegistry& registry) {
  using game::General;
  registry.add<game::KeyboardDriving>("KeyboardDriving");
  registry.add<game::GameManager>("GameManager");
  registry.add<game::LevelManager>("LevelManager");
  registry.add<game::CarManager>("CarManager");
  registry.add<game::PanelSwitch>("PanelSwitch").operation("Switch", &game::PanelSwitch::Switch);
  registry.add<General>("General")
      .operation("PauseGameButton", &General::PauseGameButton)
      .operation("ResumeGameButton", &General::ResumeGameButton)
      .operation("RestartButton", &General::RestartButton)
      .operation("NextLevelButton", &General::NextLevelButton)
      .operation("MainMenuButton", &General::MainMenuButton)
      .operation("QuitGameYes", &General::QuitGameYes)
      .operation("QuitGameNo", &General::QuitGameNo)
      .operation("ShowLargeBanner", &General::ShowLargeBanner)
      .operation("ShowSmallBanner", &General::ShowSmallBanner)
      .operation("DisableTutorials", &General::DisableTutorials)
      .operation("ToogleAccelerate", &General::ToogleAccelerate)
      .operation("ToogleBrake", &General::ToogleBrake)
      .operation("Toogleft", &General::Toogleft)
      .operation("ToogleRight", &General::ToogleRight)
      .operation("ControllerChangeButtons", &General::ControllerChangeButtons)
      .operation("ControllerChangeSteering", &General::ControllerChangeSteering)
      .operation("ControllerChangeTilt", &General::ControllerChangeTilt)
      .operation("ReverseButton", &General::ReverseButton)
      .operation("ChangeCamera", &General::ChangeCamera)
      .operation("ChangeAlphaToLow", &General::ChangeAlphaToLow);
}

void registerAdvertising(platform::ComponentRegistry& registry) {
  using game::Ads_Manager;
  registry.add<Ads_Manager>("Ads_Manager")
      .operation("Show_Service_Video", &Ads_Manager::Show_Service_Video)
      .operation("ShowServiceVideoAd", &Ads_Manager::ShowServiceVideoAd)
      .operation("Show_Service", &Ads_Manager::Show_Service)
      .operation("ShowServiceRewardedVideoAd", &Ads_Manager::ShowServiceRewardedVideoAd)
      .operation("ShowServiceRewardedVideoAdOne", &Ads_Manager::ShowServiceRewardedVideoAdOne)
      .operation("InitializeAds", &Ads_Manager::InitializeAds)
      .operation("Reward", &Ads_Manager::Reward);
  registry.add<game::ShowAds>("ShowAds");
}

// Our other games on show (the menu's picture and icon button, the gameplay offer) and the
// rating prompt with its feedback form, whose text boxes are the interface's input fields.
void registerPromotionAndRating(platform::ComponentRegistry& registry) {
  registry.add<platform::InputField>("InputField");
  registry.add<game::CentralAdManager>("CentralAdManager")
      .operation("GoToAdLink", &game::CentralAdManager::GoToAdLink);
  using game::GameplayAds;
  registry.add<GameplayAds>("GameplayAds")
      .operation("ShowOurGameAd", &GameplayAds::ShowOurGameAd)
      .operation("ShowCustomAd", &GameplayAds::ShowCustomAd)
      .operation("OpenLink", &GameplayAds::OpenLink)
      .operation("CloseAd", &GameplayAds::CloseAd);
  registry.add<game::IACP>("IACP")
      .operation("InAppPromotion", &game::IACP::InAppPromotion)
      .operation("UpdateInAppPromtion", &game::IACP::UpdateInAppPromtion);
  registry.add<game::GameManagerRating>("GameManagerRating");
  using game::RateGame;
  registry.add<RateGame>("RateGame")
      .operation("RateApplication", &RateGame::RateApplication)
      .operation("AcceptRating", &RateGame::AcceptRating)
      .operation("ShowRateMarket", &RateGame::ShowRateMarket)
      .operation("RateMarket", &RateGame::RateMarket)
      .operation("ShowFeedBack", &RateGame::ShowFeedBack)
      .operation("SendMail", &RateGame::SendMail)
      .operation("RateLater", &RateGame::RateLater)
      .operation("CloseWindow", &RateGame::CloseWindow);
}

// The gameplay camera's rigs (follow, overhead, victory), the camera points the cars hand
// them, and the mirror floor; the follow rig's operations are what the touchpad and the camera
// reset button are wired to.
void registerCarAndCameras(platform::ComponentRegistry& registry) {
  using game::CameraControl;
  registry.add<CameraControl>("CameraControl")
      .operation("Perform", &CameraControl::Perform)
      .operation("EnableCameraRotation", &CameraControl::EnableCameraRotation)
      .operation("DisableCameraRotation", &CameraControl::DisableCameraRotation)
      .operation("ResetCam", &CameraControl::ResetCam)
      .operation("HideShowResetButton", &CameraControl::HideShowResetButton)
      .operation("disable_tutorial", &CameraControl::disable_tutorial);
  registry.add<game::TopDownCamera>("TopDownCamera");
  registry.add<game::WinningCamera>("WinningCamera");
  registry.add<game::SetCamerPoints>("SetCamerPoints");
  registry.add<game::CameraPointSet>("CameraPointSet");
  registry.add<game::ResetCamera>("ResetCamera")
      .operation("Resetcamera", &game::ResetCamera::Resetcamera);
  registry.add<game::ReflectionManager>("ReflectionManager");
}

void registerMechanics(platform::ComponentRegistry& registry) {
  registry.add<game::MidTriggerLogic>("MidTriggerLogic");
  registry.add<game::MoveTowardsParking>("MoveTowardsParking");
  registry.add<game::SphereDetection>("SphereDetection")
      .operation("DisableSensorsNow", &game::SphereDetection::DisableSensorsNow)
      .operation("ReEnableSensors", &game::SphereDetection::ReEnableSensors)
      .operation("ProcessLeftSenesor", &game::SphereDetection::ProcessLeftSenesor)
      .operation("RightSensorProcess", &game::SphereDetection::RightSensorProcess);
  registry.add<game::Detector>("Detector");
  registry.add<game::CheckDanger>("CheckDanger");
  registry.add<game::ClosingBarrier>("ClosingBarrier");
  registry.add<game::FloorBarrier>("FloorBarrier");
  registry.add<game::ClockScript>("ClockScript");
  registry.add<game::CollisionEffect>("CollisionEffect");
  registry.add<game::ResetCarPosition>("ResetCarPosition")
      .operation("ResetToPredefined", &game::ResetCarPosition::ResetToPredefined);
  registry.add<game::RespawnAllowed>("RespawnAllowed");
  registry.add<game::StarsToTurnOn>("StarsToTurnOn");
  registry.add<game::SetStars>("SetStars");
  registry.add<game::MakeStarsBlack>("MakeStarsBlack");
  registry.add<game::StarsAmountManage>("StarsAmountManage");
}

void registerVehicle(platform::ComponentRegistry& registry) {
  using game::SteeringWheel;
  using WiredPointerEvent = void (SteeringWheel::*)();
  registry.add<game::CarController>("CarController");
  registry.add<SteeringWheel>("SteeringWheel")
      .operation("PressEvent", static_cast<WiredPointerEvent>(&SteeringWheel::PressEvent))
      .operation("DragEvent", static_cast<WiredPointerEvent>(&SteeringWheel::DragEvent))
      .operation("ReleaseEvent", static_cast<WiredPointerEvent>(&SteeringWheel::ReleaseEvent))
      .operation("InitEventsSystem", &SteeringWheel::InitEventsSystem)
      .operation("UpdateRect", &SteeringWheel::UpdateRect)
      .operation("SetAlpha", &SteeringWheel::SetAlpha);
  registry.add<game::HoldPosition>("HoldPosition");
  registry.add<game::GetGroundHitScript>("GetGroundHitScript");
  registry.add<game::ChildWheels>("ChildWheels");
  registry.add<game::StartEngine>("StartEngine")
      .operation("P_EngineSound", &game::StartEngine::P_EngineSound);
  registry.add<game::PlayCarEngineSound>("PlayCarEngineSound");
  registry.add<game::TurnLoopEngine>("TurnLoopEngine");
  registry.add<game::TempScript>("TempScript");
  registry.add<game::Paint>("Paint");
}

// The garage: its orbit camera and what the drag area, the browse, select, unlock and back
// buttons are wired to, and the menu's car display.
void registerGarage(platform::ComponentRegistry& registry) {
  using game::RotateCameraAround;
  registry.add<RotateCameraAround>("RotateCameraAround")
      .operation("Perofrm", &RotateCameraAround::Perofrm)
      .operation("AfterMouseUp", &RotateCameraAround::AfterMouseUp)
      .operation("SetCamInitial", &RotateCameraAround::SetCamInitial);
  registry.add<game::SelectCarOnStartup>("SelectCarOnStartup");
  registry.add<game::ChangeCar>("ChangeCar")
      .operation("NextCar", &game::ChangeCar::NextCar)
      .operation("PreviousCar", &game::ChangeCar::PreviousCar)
      .operation("ChangeToVantor", &game::ChangeCar::ChangeToVantor)
      .operation("ChangeToJeep", &game::ChangeCar::ChangeToJeep)
      .operation("ChangetoMustang", &game::ChangeCar::ChangetoMustang);
  registry.add<game::SelectCar>("SelectCar")
      .operation("SelectCurrentCar", &game::SelectCar::SelectCurrentCar)
      .operation("CheckLockedCarInfo", &game::SelectCar::CheckLockedCarInfo);
  registry.add<game::ManageCarBought>("ManageCarBought")
      .operation("CheckForBoughtCars", &game::ManageCarBought::CheckForBoughtCars);
  registry.add<game::OnEnableGarageCar>("OnEnableGarageCar");
  registry.add<game::OnBuyEnable>("OnBuyEnable");
  registry.add<game::UnlockDisplay>("UnlockDisplay");
  registry.add<game::MainMenuCars>("MainMenuCars");
  registry.add<game::ToHome>("ToHome").operation("ToHomeScene", &game::ToHome::ToHomeScene);
}

// The one-time lessons: the stages sit in the level layouts, the locks on their panels.
void registerTutorials(platform::ComponentRegistry& registry) {
  registry.add<game::EnableFirstTutorial>("EnableFirstTutorial");
  registry.add<game::EnableSecondTutorial>("EnableSecondTutorial");
  registry.add<game::EnableThirdTutorial>("EnableThirdTutorial");
  registry.add<game::EnableFirstLevel>("EnableFirstLevel");
  registry.add<game::DisableNonTutorial>("DisableNonTutorial");
  registry.add<game::DisableNonTutorial_Second>("DisableNonTutorial_Second");
  registry.add<game::DisableNonTutorial_Third>("DisableNonTutorial_Third");
  registry.add<game::DisableNonTutorial_Fell>("DisableNonTutorial_Fell");
}

// The menu scene and the panels that show their buttons a moment late. Each of the 45 level
// buttons has an operation of its own, SelectLevel01 … SelectLevel45.
template <int... Offsets>
void addLevelButtons(platform::ComponentTypeBuilder<game::MainMenu>& menu,
                     std::integer_sequence<int, Offsets...>) {
  (menu.operation(game::MainMenu::levelButtonOperation(Offsets + 1),
                  &game::MainMenu::SelectLevelButton<Offsets + 1>),
   ...);
}

void registerMenusAndPanels(platform::ComponentRegistry& registry) {
  using game::MainMenu;
  auto menu = registry.add<MainMenu>("MainMenu")
                  .operation("PlayGameButton", &MainMenu::PlayGameButton)
                  .operation("BackToMainMenu", &MainMenu::BackToMainMenu)
                  .operation("ToGarageScreen", &MainMenu::ToGarageScreen)
                  .operation("MoreGamesButton", &MainMenu::MoreGamesButton)
                  .operation("PrivacyButton", &MainMenu::PrivacyButton)
                  .operation("RateUsButton", &MainMenu::RateUsButton)
                  .operation("QuitGameYes", &MainMenu::QuitGameYes)
                  .operation("QuitGameNo", &MainMenu::QuitGameNo)
                  .operation("LoadGamePlay", &MainMenu::LoadGamePlay)
                  .operation("CheckLocks", &MainMenu::CheckLocks)
                  .operation("ONlevelloaded", &MainMenu::ONlevelloaded);
  addLevelButtons(menu, std::make_integer_sequence<int, MainMenu::kLevelCount>());
  registry.add<game::DelayDismiss>("DelayDismiss");
  registry.add<game::DelayLaterButton>("DelayLaterButton");
  registry.add<game::OnGameOver>("OnGameOver");
  registry.add<game::OnPauseEnable>("OnPauseEnable");
  registry.add<game::OnPauseDisable>("OnPauseDisable");
  registry.add<game::DisableItself>("DisableItself");
  registry.add<game::AutoDisableCrashNotice>("AutoDisableCrashNotice");
  registry.add<game::MidTextHandler>("MidTextHandler");
  registry.add<game::OnQuitEnable>("OnQuitEnable");
  registry.add<game::MakeSencInteractable>("MakeSencInteractable")
      .operation("MakeActive", &game::MakeSencInteractable::MakeActive);
  registry.add<game::AutoEnablePanel>("AutoEnablePanel");
  using game::DelayLevelButtons;
  registry.add<DelayLevelButtons>("DelayLevelButtons")
      .operation("SkipAdPanels", &DelayLevelButtons::SkipAdPanels)
      .operation("DelayForRatePanel", &DelayLevelButtons::DelayForRatePanel);
}

}  // namespace

void registerComponents(platform::ComponentRegistry& registry) {
  registerEngineComponents(registry);
  registerLevelFlow(registry);
  registerAdvertising(registry);
  registerPromotionAndRating(registry);
  registerCarAndCameras(registry);
  registerMechanics(registry);
  registerVehicle(registry);
  registerGarage(registry);
  registerTutorials(registry);
  registerMenusAndPanels(registry);
}

void registerBuiltInAssets() {
  platform::registerProceduralClips();
  platform::registerBuiltInRenderAssets();
  platform::registerIconSprites();
  game::promotion_pictures::registerPromotionPictures();
}

}  // namespace app

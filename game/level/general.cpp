/*
 * Runs a level from its opening reset to its end panel. Each update polls the gameOver and
 * levelComplete flags, and the first one seen starts the one end sequence, which shows an image,
 * then a panel. Pausing and both endings are coroutines, so play can change between their steps.
 * The button handlers switch panels, time scale and sounds together, and resuming has to undo what
 * pausing did. The stored level number and the GameManager's level text decide which layout is
 * looked up, what is recorded and which level comes next.
 */
#include "game/level/general.h"

#include <algorithm>
#include <limits>

#include <charconv>
#include <optional>
#include <string>

#include "game/cameras/camera_control.h"
#include "game/cameras/top_down_camera.h"
#include "game/mechanics/collision_effect.h"
#include "game/mechanics/stars_to_turn_on.h"
#include "game/promotion/ads_manager.h"
#include "game/state/custom_player_prefs.h"
#include "game/state/game_manager.h"
#include "game/state/level_outcome.h"
#include "game/vehicle/car_controller.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/input/key.h"
#include "platform/render/camera.h"
#include "platform/scene/component_registry.h"
#include "platform/services/analytics.h"
#include "platform/store/progress.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

using platform::Progress;
using platform::Time;
using platform::WaitRealtimeSeconds;
using platform::WaitSeconds;

namespace {

constexpr float kRunning = 1;
constexpr float kFrozen = 0;
constexpr float kColorScale = 255;

using platform::setActive;

// The stored index is counted on from (the level number, the next level); a value no level
// has, left by a hand edit, stops short of the integer limit instead of wrapping round.
int levelIndex() {
  return std::min(Progress::getInt(keys::kLevelNumber), std::numeric_limits<int>::max() - 1);
}

// Without a GameManager the text is empty, and layoutBeingPlayed then searches for the bare
// prefix.
std::string levelBeingPlayed() {
  GameManager* registry = GameManager::instance.get().get();
  return registry ? registry->LevelBeingPlayed : std::string();
}

}  // namespace

platform::SceneObject* General::layoutBeingPlayed(const platform::Engine& engine) {
  return engine.find(std::string(kLayoutPrefix) + levelBeingPlayed());
}

// A null layout counts as an ordinary level, so the completion sequence carries on to its
// advertisement.
bool General::isRatingLevel(const platform::SceneObject* layout) {
  return layout && layout->compareTag(kRatingLevelTag);
}

const std::array<General::Praise, General::kPraiseCount> General::kPraises = {{
    {"Good Job!", 255, 145, 0},
    {"Excellent!", 47, 193, 193},
    {"Well Done!", 47, 221, 115},
    {"Super!", 255, 100, 162},
}};

// The quoted names are separate from the members: renaming a member in C++ leaves the name the
// visitor receives as it was.
void General::describeFields(platform::FieldVisitor& fields) {
  fields("CurrentStars", CurrentStars);
  fields("thisCameraController", thisCameraController);
  fields("CE", CE);
  fields("topCamera", topCamera);
  fields("mainControls", mainControls);
  fields("pausePanel", pausePanel);
  fields("gameoverPanel", gameoverPanel);
  fields("completePanel", completePanel);
  fields("quitgamePanel", quitgamePanel);
  fields("tutorialPanel", tutorialPanel);
  fields("SecondTutorialPane", SecondTutorialPane);
  fields("ThirdTutorialPanel", ThirdTutorialPanel);
  fields("crashedImage", crashedImage);
  fields("successImage", successImage);
  fields("CrashInfo", CrashInfo);
  fields("steeringWheel", steeringWheel);
  fields("steeringWheelParent", steeringWheelParent);
  fields("CautionImage", CautionImage);
  fields("ReverseSensor", ReverseSensor);
  fields("PointersStuff", PointersStuff);
  fields("goodjob", goodjob);
  fields("clap_sound", clap_sound);
  fields("thisCarController", thisCarController);
  fields("leftButton", leftButton);
  fields("rightButton", rightButton);
  fields("steeringControllsButton", steeringControllsButton);
  fields("tiltControlsButton", tiltControlsButton);
  fields("buttonControlsButton", buttonControlsButton);
  fields("Brake1", Brake1);
  fields("Brake2", Brake2);
  fields("gearLever", gearLever);
  fields("TDC", TDC);
  fields("CameraResetButton", CameraResetButton);
  fields("anim", anim);
  fields("ControllerImages", ControllerImages);
}

void General::describeOperations(platform::ComponentTypeBuilder<General>& type) {
  type.operation("PauseGameButton", &General::PauseGameButton)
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

void General::awake() {
  Instance = this;
  current = this;
}

void General::start() {
  CurrentStars = kStartingStars;
  // PauseCustom leaves the time scale at zero and RestartButton loads the scene without restoring
  // it, so a level restarted from the pause panel is set running here.
  Time::setTimeScale(kRunning);
  soundsOff = false;
  gameOver = false;
  levelComplete = false;
  resetCrashCount();
  platform::Log::info("Level Start Val " + std::to_string(levelIndex()));
  Animation_work();
  // The stored index counts from zero and the event from one: index 0 is reported as level 1.
  platform::Analytics::customEvent(std::string(kLevelStartEvent),
                                   {{std::string(kLevelIndexParam), levelIndex() + 1}});
}

void General::update() {
  moveGearLever();
  // The outcome is checked before the back key, so on the frame a level ends `once` is already set
  // and the key cannot open the pause panel over the ending.
  watchOutcome();
  if (platform::Input::getKeyDown(platform::kBackKey)) {
    answerBackKey();
  }
}

// The phone's back key steps out of what is open: the quit question, then the pause panel; while
// driving it pauses, as the pause button does. The opening flight and the end panels ignore it.
void General::answerBackKey() {
  if (quitgamePanel && quitgamePanel->activeSelf()) {
    QuitGameNo();
  } else if (pausePanel && pausePanel->activeSelf()) {
    ResumeGameButton();
  } else if (mainControls && mainControls->activeInHierarchy() && !once) {
    // `once` matters after a completed level: the controls stay active while the praise is shown,
    // so their state alone would still allow a pause.
    PauseGameButton();
  }
}

void General::watchOutcome() {
  // If both flags are up in the same frame, this block runs first and the level counts as lost,
  // because the block below then finds `once` set. The tutorials are closed again on every frame
  // while a flag stays up, so one opened late does not remain.
  if (gameOver) {
    DisableTutorials();
    if (!once) {
      setActive(CrashInfo, false);
      soundsOff = true;
      // Set before the sequence starts. The flag stays up on later frames, and without this each
      // of them would start another ending.
      once = true;
      levelEnd_ = LevelEnd::gameOver;
      startSequence(GameOverScreen());
    }
  }
  if (levelComplete) {
    DisableTutorials();
    if (!once) {
      setActive(CrashInfo, false);
      soundsOff = true;
      once = true;
      levelEnd_ = LevelEnd::levelComplete;
      startSequence(LevelCompleteScreen());
    }
  }
}

void General::setWheelEnabled(bool enabled) {
  if (steeringWheel) {
    steeringWheel->setEnabled(enabled);
  }
  if (steeringWheelParent) {
    steeringWheelParent->setEnabled(enabled);
  }
}

// Does nothing when there is no Ads_Manager, so the sequences can call it unconditionally.
void General::requestInterstitial() {
  if (Ads_Manager* ads = Ads_Manager::Instance.get().get()) {
    ads->Show_Service_Video();
  }
}

platform::Sequence General::GameOverScreen() {
  setActive(mainControls, false);
  setActive(crashedImage, true);
  setWheelEnabled(false);
  if (thisCameraController) {
    thisCameraController->setEnabled(false);
  }
  if (CE) {
    CE->setEnabled(true);
  }
  co_await WaitRealtimeSeconds(kBannerRealSeconds);
  setActive(crashedImage, false);
  setActive(gameoverPanel, true);
  // The panel is already up during this wait, so the player sees the result before the
  // advertisement is requested.
  co_await WaitSeconds(kAdvertisementDelaySeconds);
  requestInterstitial();
  ShowLargeBanner();
}

void General::showPraise() {
  // The upper bound is the last index of the table, not its length. The sound and the text are
  // checked separately, so either works without the other.
  const Praise& praise =
      kPraises[static_cast<std::size_t>(platform::Random::between(0, kPraiseCount - 1))];
  if (clap_sound) {
    clap_sound->play();
  }
  if (goodjob) {
    goodjob->setText(std::string(praise.text));
    // Channels are stored from 0 to 255 and scaled to 0 to 1: 255, 145, 0 becomes 1, about 0.57,
    // 0, with full opacity.
    goodjob->setColor(
        {praise.red / kColorScale, praise.green / kColorScale, praise.blue / kColorScale, 1});
  }
}

// The completion and the rating are one result: stored in one transaction, a kill can leave
// neither a completed level without its stars nor stars without their total.
void General::storeCompletionKey() {
  // An index with no level, or a level with no completion key, adds no completion entry, but the
  // rating is still worked out below and may be stored alone.
  std::optional<Level> level = Level::atIndex(levelIndex());
  std::optional<std::string> key = level ? level->completionKey() : std::nullopt;
  std::vector<platform::IntEntry> writes;
  if (key) {
    writes.push_back({*key, 1});
  }
  // The rating is given the same list that holds the completion entry, so one setInts call stores
  // whatever the list contains.
  std::string ratingKey = StarsToTurnOn::addImprovedRating(CurrentStars, writes);
  if (writes.empty()) {
    return;
  }
  Progress::setInts(writes);
  // Logged only after the write, and only when a rating key came back.
  if (!ratingKey.empty()) {
    StarsToTurnOn::logRatingStored(ratingKey);
  }
}

platform::Sequence General::LevelCompleteScreen() {
  GameManager* registry = GameManager::instance.get().get();
  // Sent before deathCount is cleared further down; clearing it first would make every completion
  // report zero failures.
  platform::Analytics::customEvent(
      std::string(kLevelCompleteEvent),
      {{std::string(kLevelIndexParam), levelIndex() + 1},
       {std::string(kLevelFailedParam), registry ? registry->deathCount : 0}});
  if (goodjob) {
    goodjob->sceneObject().setActive(true);
  }
  showPraise();
  co_await WaitSeconds(kPraiseSeconds);

  if (goodjob) {
    goodjob->sceneObject().setActive(false);
  }
  // The manager is looked up again instead of reusing `registry`, since a pointer taken before a
  // co_await may no longer be valid after it.
  if (GameManager* manager = GameManager::instance.get().get()) {
    manager->deathCount = 0;
  }
  setActive(mainControls, false);
  setActive(successImage, true);
  setWheelEnabled(false);
  // Stored before the next wait, so leaving while the success image or the panel is showing does
  // not lose the result.
  storeCompletionKey();
  co_await WaitRealtimeSeconds(kBannerRealSeconds);

  setActive(successImage, false);
  setActive(completePanel, true);
  if (isRatingLevel(layoutBeingPlayed(engine()))) {
    // The rating prompt takes the place of the advertisement on these levels.
    platform::Log::info("This is a Raing Unlock Ad Stage");
    // Ending here also skips the last step, so the top camera's CameraControl stays as it was.
    co_return;
  }
  ShowLargeBanner();
  co_await WaitSeconds(kAdvertisementDelaySeconds);
  requestInterstitial();
  if (topCamera) {
    if (auto* driving = topCamera->getComponent<CameraControl>()) {
      driving->setEnabled(false);
    }
  }
}

void General::PauseGameButton() {
  startSequence(PauseCustom());
}

// The panel appears at once, but time runs on until the wait is over; only the last line freezes
// it.
platform::Sequence General::PauseCustom() {
  if (CautionImage) {
    CautionImage->setEnabled(false);
  }
  setActive(ReverseSensor, false);
  platform::Log::info("Time Scale To 0");
  if (CrashInfo && CrashInfo->activeSelf()) {
    CrashInfo->setActive(false);
  }
  soundsOff = true;
  setActive(mainControls, false);
  setActive(pausePanel, true);
  setWheelEnabled(false);
  ShowLargeBanner();
  // A count, not a flag, tells one pause from the next. Suppose it is 2 when a pause starts; a
  // resume makes it 3, and a second pause notes 3. The first sequence wakes, sees 3 instead of 2
  // and ends, while the second still matches and freezes the game.
  int resumesBefore = resumeCount_;
  co_await WaitRealtimeSeconds(kPauseAdvertisementRealSeconds);
  // A resume pressed during the wait has already let the game run on: freezing it now would
  // stop the game behind the driving controls with no pause panel to leave by.
  if (resumeCount_ != resumesBefore) {
    co_return;
  }
  requestInterstitial();
  ShowLargeBanner();
  Time::setTimeScale(kFrozen);
}

void General::ResumeGameButton() {
  // Cancels any pause still waiting to freeze the game, so it must change on every resume.
  ++resumeCount_;
  setActive(CrashInfo, true);
  if (CautionImage) {
    CautionImage->setEnabled(true);
  }
  for (const auto& pointer : PointersStuff) {
    setActive(pointer, true);
  }
  Time::setTimeScale(kRunning);
  soundsOff = false;
  setActive(mainControls, true);
  setActive(pausePanel, false);
  // Pausing disables the wheel whatever the control method, so it is brought back only for players
  // who steer with it.
  if (Progress::getInt(keys::kController) == kSteeringMethod) {
    setWheelEnabled(true);
  }
}

// The level is not passed along: whatever LevelBeingPlayed holds decides which one is played,
// which is why NextLevelButton changes it before calling this.
void General::RestartButton() {
  engine().loadScene(engine().activeSceneName());
}

void General::MainMenuButton() {
  engine().loadScene(std::string(kMainMenuScene));
}

void General::NextLevelButton() {
  // After the last level there is nothing to advance to, so both level values are left unchanged.
  if (levelIndex() == kLastLevelIndex) {
    MainMenuButton();
    return;
  }
  GameManager* registry = GameManager::instance.get().get();
  if (!registry) {
    return;
  }
  const std::string& text = registry->LevelBeingPlayed;
  int number = 0;
  // The whole text must be a number. "12" leads to 13, but "12a" stops at the letter, so `end`
  // falls short and nothing changes. The largest integer is refused because adding one would
  // overflow.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      number == std::numeric_limits<int>::max()) {
    return;
  }
  registry->LevelBeingPlayed = std::to_string(number + 1);
  RestartButton();
  // levelIndex stops one short of the integer limit, so this addition cannot overflow.
  Progress::setInt(keys::kLevelNumber, levelIndex() + 1);
}

void General::QuitGameYes() {
  engine().quit();
}

// The question is asked from the pause panel: declining it resumes the level as the resume
// button does, so the wheel, the car's sounds and the caution image come back with the controls.
void General::QuitGameNo() {
  setActive(quitgamePanel, false);
  ResumeGameButton();
}

// Called on every frame once a level has ended, so it must stay cheap and harmless to repeat.
void General::DisableTutorials() {
  setActive(tutorialPanel, false);
  setActive(SecondTutorialPane, false);
  setActive(ThirdTutorialPanel, false);
}

}  // namespace game

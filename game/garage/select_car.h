#pragma once

// Choosing and unlocking the car on show. A locked car unlocks once the star total of every
// level reaches its threshold, with its unlock display, and becomes the chosen car at once;
// until then the unlock button tells how many stars are still missing. Unlocking spends no
// stars.

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class ManageCarBought;
class RotateCameraAround;

class SelectCar final : public platform::Component {
 public:
  static constexpr int kJeepStars = 40;
  static constexpr int kMustangStars = 80;
  // What CalculateNeededStars answers for a car that is not for unlocking.
  static constexpr int kNotForUnlock = -1;
  static constexpr std::string_view kUnlockState = "UnlockAnim";
  static constexpr int kDefaultLayer = 0;
  static constexpr std::string_view kMissingStarsPrefix = "Need ";
  static constexpr std::string_view kMissingStarsSuffix = " MORE";

  platform::Ref<RotateCameraAround> RotateCam;
  platform::Ref<ManageCarBought> MCB;
  platform::Ref<platform::SceneObject> SelectTextobj;
  // The car on display, by its tag: the car object last put on show.
  std::string CurrentCar;
  platform::Ref<platform::SceneObject> CarInfoPanel;
  platform::Ref<platform::Text> InfoText;
  // The garage controls, put away while the unlock display plays.
  platform::Ref<platform::SceneObject> GUI;
  platform::Ref<platform::Animator> LockPanelAnimator;
  platform::Ref<platform::SceneObject> UnlockFire;
  platform::Ref<platform::AudioSource> SpinSource;
  std::shared_ptr<platform::AudioClip> SpinClip;

  SelectCar() { updatable_ = false; }

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<SelectCar>& type);

  void SelectCurrentCar();
  void CheckLockedCarInfo();
  int CalculateNeededStars(std::string_view Car) const;

 private:
  void unlock(std::string_view car);
  void tellMissingStars(int missing);
};

}  // namespace game

#pragma once

// Browsing the garage: the next and previous buttons put the shown car away and show the
// following one, Vantor, Jeep, Mustang and round again. The car on show is the one the orbit
// camera circles, read from the tag of its target each time.

#include <string>
#include <string_view>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class RotateCameraAround;

class ChangeCar final : public platform::Component {
 public:
  static constexpr const char* kDisablingMustangLine = "Disabling Mustang Now";

  platform::Ref<RotateCameraAround> RotateCamScript;
  platform::Ref<platform::Transform> Vantor;
  platform::Ref<platform::Transform> Jeep;
  platform::Ref<platform::Transform> Mustang;
  platform::Ref<platform::SceneObject> UnlockEffect;
  platform::Ref<platform::Animator> Anim;
  platform::Ref<platform::Transform> MustangcameraPoint;
  platform::Ref<platform::SceneObject> SelectTextobj;
  platform::Ref<platform::SceneObject> SelectCarButton;

  ChangeCar() { updatable_ = false; }

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<ChangeCar>& type);

  void NextCar();
  void PreviousCar();
  // `PlayerPrefCar` is the stored choice: the chosen label shows for it, the select button for
  // any other car.
  void ChangeToVantor(std::string PlayerPrefCar);
  void ChangeToJeep(std::string PlayerPrefCar);
  void ChangetoMustang(std::string PlayerPrefCar);

 private:
  enum class Direction { next, previous };
  void browse(Direction direction);
  void show(const platform::Ref<platform::Transform>& car,
            const platform::Ref<platform::Transform>& cameraTarget, std::string_view name,
            std::string_view playerPrefCar);
};

}  // namespace game

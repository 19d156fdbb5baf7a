#pragma once

// Fall recovery. A control of the level's interface puts a car fallen from a plank back on the
// course behind a short screen fade: at the nearest reset point if the car has already driven
// through it, otherwise where the last reset put it, otherwise at its start pose.

#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"
#include "platform/core/transform.h"

namespace platform {
class RigidBody;
}

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class CarController;

class ResetCarPosition final : public platform::Component {
 public:
  static constexpr std::string_view kResetPointTag = "ResetPoint";
  // A reset point of this name stands on the floor: the car may touch it again there.
  static constexpr std::string_view kInitialPointName = "InitialPoint";
  static constexpr std::string_view kStartPoseName = "StartCarObject";
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kSettleSeconds = 2.5f;

  // Set by the car when it first runs.
  platform::Ref<platform::Transform> CurrentCar;
  platform::Ref<platform::RigidBody> RB;
  platform::Ref<CarController> CC;
  platform::Vec3 InitialPos;
  platform::Quat InitialRotation;
  // Configured.
  platform::Ref<platform::SceneObject> ScrenFadePanel;
  // The recovery control; hidden on a level without reset points, where it could only record the
  // fall hint as seen.
  platform::Ref<platform::SceneObject> RecoverButton;

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<ResetCarPosition>& type);

  // The recovery control's operation.
  void ResetToPredefined();
  void MakeFellTutorialTrue();
  float CalculateDistance(const platform::SceneObject& D) const;
  platform::Sequence ScreenFade(platform::Ref<platform::SceneObject> Z);

  const std::vector<platform::Ref<platform::SceneObject>>& resetPoints() const { return ZeroPoint; }
  platform::SceneObject* previousPoint() const { return PreviousPoint.get(); }

 protected:
  void start() override;

 private:
  platform::SceneObject* nearestPoint();
  platform::SceneObject* chooseTarget();

  std::vector<platform::Ref<platform::SceneObject>> ZeroPoint;
  platform::Ref<platform::SceneObject> PreviousPoint;
  float MinimumDistance = 0;
  float Temp = 0;
  platform::Ref<platform::SceneObject> MinDistanceObj;
  platform::Ref<platform::SceneObject> StartCarObject;
};

}  // namespace game

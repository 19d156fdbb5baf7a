#pragma once

// A beacon over the parking spot: a pale column of light rising from the spot and an arrow
// bobbing above it, so the first look at a course says where to park. It stands over the spot of
// the layout being played, shows through the opening flight and the first seconds of driving (or
// until the car comes near), then fades out; a level that ends meanwhile takes it away at once.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace platform {
class Material;
}  // namespace platform

namespace game {

class ParkingBeacon final : public platform::Component {
 public:
  // The parking spot's trigger, which the car must reach.
  static constexpr std::string_view kParkingTag = "Col01";
  // The painted bay beside a spot's trigger, under the same parent.
  static constexpr std::string_view kMarkingName = "Marking";
  // Seconds of game time the beacon stays once the driving controls show, then its fade.
  static constexpr float kDrivingSeconds = 2.5f;
  static constexpr float kFadeSeconds = 1.0f;
  // While driving, the fade starts sooner once the car is this close to the spot, measured on
  // the ground.
  static constexpr float kNearMetres = 12.0f;
  // The arrow's bob: how far it travels above and below its place, and one bob's length.
  static constexpr float kBobMetres = 0.2f;
  static constexpr float kBobSeconds = 1.2f;

  // The driving controls: the beacon's own countdown starts when they first show.
  platform::Ref<platform::SceneObject> DrivingControls;
  // Bobs above the column; may be empty.
  platform::Ref<platform::SceneObject> Arrow;
  // The cars of the scene; the one switched on is driven.
  std::vector<platform::Ref<platform::SceneObject>> Cars;

  void describeFields(platform::FieldVisitor& fields) override;

  bool placed() const { return placed_; }
  // 1 while fully shown, down to 0 at the end of the fade.
  float opacity() const { return opacity_; }

 protected:
  void start() override;
  void update() override;

 private:
  struct Surface {
    std::shared_ptr<platform::Material> material;
    float alpha;
  };

  bool findSpot();
  bool carIsNear() const;
  void bobArrow();
  void setOpacity(float opacity);
  void vanish();

  std::vector<Surface> surfaces_;
  platform::Vec3 arrowRest_;
  bool placed_ = false;
  float shownSeconds_ = 0;
  float fadedSeconds_ = 0;
  float bobSeconds_ = 0;
  float opacity_ = 1;
};

}  // namespace game

#pragma once

// The rear parking sensors: in reverse gear, once per physics step, the obstacles in a box
// behind the car are measured from two sensor points at the rear and shown as two bars that
// fill in three steps as an obstacle gets closer, green, amber and red; an obstacle in the close
// band also shows the caution image. In forward gear the display is hidden and empty and the
// caution clear; once the level has ended they stay so. A sensor cut-off zone freezes both bars
// at full, greyed, until it lets the sensors go again.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace platform {
class Collider;
class Image;
}  // namespace platform

namespace platform {
template <class T>
class ComponentTypeBuilder;
}  // namespace platform

namespace game {

class SphereDetection final : public platform::Component {
 public:
  // Obstacles the sensors see: the course's obstacles and floor blocks while raised or moving.
  static constexpr int kObstacleLayer = 9;
  static constexpr int kRaisedFloorBarrierLayer = 12;
  static constexpr int kSensedLayers = (1 << kObstacleLayer) | (1 << kRaisedFloorBarrierLayer);

  // Distance bands of a bar, in world units, and the fill each band shows.
  static constexpr float kFarDistance = 1.0f;
  static constexpr float kNearDistance = 0.5f;
  static constexpr float kFarFill = 0.3f;
  static constexpr float kMiddleFill = 0.6f;
  static constexpr float kFullFill = 1.0f;
  static constexpr float kEmptyFill = 0.0f;
  static constexpr float kNotMeasured = -1.0f;
  // A bar's colour says its band at a glance: green far, amber nearer, red close; grey while a
  // cut-off zone holds the sensors off.
  static constexpr platform::Color kFarColour{0.25f, 0.8f, 0.3f, 1};
  static constexpr platform::Color kMiddleColour{1.0f, 0.72f, 0.1f, 1};
  static constexpr platform::Color kCloseColour{0.95f, 0.2f, 0.15f, 1};
  static constexpr platform::Color kSwitchedOffColour{0.55f, 0.57f, 0.6f, 1};

  platform::Ref<platform::SceneObject> BackSensor;
  platform::Ref<platform::SceneObject> BackSensor1;
  platform::Ref<platform::SceneObject> BackSensor2;
  platform::Ref<platform::Image> DangerImage;
  platform::Ref<platform::SceneObject> SensorObj;
  platform::Ref<platform::Image> LeftBar;
  platform::Ref<platform::Image> RightBar;
  float x_r = 0;
  float y_r = 0;
  float z_r = 0;

  void describeFields(platform::FieldVisitor& fields) override;
  static void describeOperations(platform::ComponentTypeBuilder<SphereDetection>& type);

  // Handlers of the sensor cut-off zone's events.
  void DisableSensorsNow();
  void ReEnableSensors();

  void FindMinimumDistance(const std::vector<platform::Collider*>& hitColliders);
  // Crossed: the first sensor's distance drives the right bar, the second's the left bar.
  void ProcessLeftAndRight(float minleft, float minright);
  void ProcessLeftSenesor(float value);
  void RightSensorProcess(float value);

  static float fillForDistance(float distance);
  static platform::Color colourForFill(float fill);

  bool sensorsEnabled() const { return SensorsEnabled; }
  float lastLeftDistance() const { return minleftval; }
  float lastRightDistance() const { return minrightval; }

 protected:
  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void unsubscribe();
  void hideForEndOfLevel();
  void forwardMode();
  void reverseMode();
  void setBars(float leftFill, float rightFill);
  void colourBars(platform::Color left, platform::Color right);
  void measureFrom(const platform::SceneObject& sensor, const platform::Collider& obstacle,
                   std::vector<float>& distances);
  void setDangerColor(platform::Color color);
  platform::Quat boxRotation() const;

  float minleftval = kNotMeasured;
  float minrightval = kNotMeasured;
  platform::Color TransparentColor{1, 1, 1, 0};
  platform::Color NormalColor{1, 1, 1, 1};
  std::vector<float> LeftDistancesList;
  std::vector<float> RightDistancesList;
  // The box query's results, kept so a step in reverse allocates nothing.
  std::vector<platform::Collider*> hits_;
  bool SensorsEnabled = true;
  // The log line being written, kept so its storage is reused.
  std::string line_;
};

}  // namespace game

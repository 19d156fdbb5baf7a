/*
 * Each fixed step takes one of three paths: end of level, reverse or forward. The reverse path
 * collects colliders with a box query, casts rays towards them from two sensor points, reduces
 * each side's distances to one value and turns the two values into bar fills and colours. The
 * distance lists are scratch storage, filled and emptied within one measurement. The cut-off
 * events work through a flag that only the reverse path reads.
 */
#include "game/mechanics/sphere_detection.h"

#include <string>

#include "game/mechanics/find_min_list_val.h"
#include "game/mechanics/mid_trigger_logic.h"
#include "game/state/level_controls.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/image.h"

namespace game {
namespace {

// Room for the obstacles a crowded bay puts behind the car, so measuring never allocates.
constexpr std::size_t kExpectedObstacles = 16;
// Below this a sensor point is taken to be inside the obstacle: there is no way to aim a ray.
constexpr float kInsideObstacle = 1e-6f;

}  // namespace

void SphereDetection::describeFields(platform::FieldVisitor& fields) {
  fields("BackSensor", BackSensor);
  fields("BackSensor1", BackSensor1);
  fields("BackSensor2", BackSensor2);
  fields("DangerImage", DangerImage);
  fields("SensorObj", SensorObj);
  fields("LeftBar", LeftBar);
  fields("RightBar", RightBar);
  fields("x_r", x_r);
  fields("y_r", y_r);
  fields("z_r", z_r);
}

// The strings are the names the operations are registered under, odd spelling included, so they
// are separate from the method names and do not follow a rename.
void SphereDetection::describeOperations(platform::ComponentTypeBuilder<SphereDetection>& type) {
  type.operation("DisableSensorsNow", &SphereDetection::DisableSensorsNow)
      .operation("ReEnableSensors", &SphereDetection::ReEnableSensors)
      .operation("ProcessLeftSenesor", &SphereDetection::ProcessLeftSenesor)
      .operation("RightSensorProcess", &SphereDetection::RightSensorProcess);
}

void SphereDetection::awake() {
  if (DangerImage) {
    platform::Color color = DangerImage->color();
    // Both colours keep the image's own tint and differ only in alpha, so the caution is hidden by
    // painting it with alpha 0, not by switching it off. They are read here, before this component
    // first recolours the image.
    NormalColor = {color.r, color.g, color.b, 1};
    TransparentColor = {color.r, color.g, color.b, 0};
  }
}

// Subscribed only here, so a sensor disabled and enabled again no longer hears the cut-off zones.
void SphereDetection::start() {
  MidTriggerLogic::DisableSensors.add(this, &SphereDetection::DisableSensorsNow);
  MidTriggerLogic::ReEnableSensorsNow.add(this, &SphereDetection::ReEnableSensors);
  LeftDistancesList.reserve(kExpectedObstacles);
  RightDistancesList.reserve(kExpectedObstacles);
  hits_.reserve(kExpectedObstacles);
}

void SphereDetection::onDisable() {
  unsubscribe();
}

void SphereDetection::onDestroy() {
  unsubscribe();
}

// Reached from both onDisable() and onDestroy(), so the removals may run again with nothing left
// to remove. Each must name the same object and method as its add() in start().
void SphereDetection::unsubscribe() {
  MidTriggerLogic::DisableSensors.remove(this, &SphereDetection::DisableSensorsNow);
  MidTriggerLogic::ReEnableSensorsNow.remove(this, &SphereDetection::ReEnableSensors);
}

// Paints the bars once; while the flag is off, reverseMode() returns before it touches them.
void SphereDetection::DisableSensorsNow() {
  SensorsEnabled = false;
  setBars(kFullFill, kFullFill);
  colourBars(kSwitchedOffColour, kSwitchedOffColour);
}

void SphereDetection::ReEnableSensors() {
  // Only the flag changes here: the bars keep their look until a later fixed step sets them.
  SensorsEnabled = true;
}

void SphereDetection::fixedUpdate() {
  // Checked before the gear, so the end of the level wins over reversing.
  if (LevelControls::gameOver || LevelControls::levelComplete) {
    hideForEndOfLevel();
    return;
  }
  const LevelControls* level = LevelControls::current.get().get();
  // With no current level controller the car counts as driving forwards.
  if (level && level->reverseGear) {
    reverseMode();
  } else {
    forwardMode();
  }
}

void SphereDetection::hideForEndOfLevel() {
  setDangerColor(TransparentColor);
  if (SensorObj) {
    SensorObj->setActive(false);
  }
}

// The caution image warns only while reversing: driving forwards clears it again.
void SphereDetection::forwardMode() {
  if (SensorObj && SensorObj->activeSelf()) {
    SensorObj->setActive(false);
  }
  setBars(kEmptyFill, kEmptyFill);
  setDangerColor(TransparentColor);
}

void SphereDetection::reverseMode() {
  if (SensorObj && !SensorObj->activeSelf()) {
    SensorObj->setActive(true);
  }
  // Cleared in every reverse step and shown again only by FindMinimumDistance(), so the warning
  // does not outlast the obstacle that caused it. The early returns below leave it clear.
  setDangerColor(TransparentColor);
  if (!SensorsEnabled || !BackSensor) {
    return;
  }
  // The fields hold full edge lengths while the query takes half sizes: an x_r of 2 reaches 1 unit
  // to either side of BackSensor.
  platform::Vec3 halfSize{x_r / 2, y_r / 2, z_r / 2};
  platform::Physics::overlapBox(BackSensor->transform().position(), halfSize, boxRotation(), hits_,
                                kSensedLayers, platform::QueryTriggers::ignore);
  if (hits_.empty()) {
    platform::Log::info("No Obstacles Touching");
    // Only the fills change: the bar colours and the last measured distances stay as the previous
    // measurement left them.
    setBars(kEmptyFill, kEmptyFill);
    return;
  }
  platform::Log::info(" Obstacles Touching");
  for (const platform::Collider* hit : hits_) {
    line_.assign("Sending ").append(hit->sceneObject().name());
    platform::Log::info(line_);
  }
  FindMinimumDistance(hits_);
}

// The box turns with the car, which is the parent of the sensor object.
platform::Quat SphereDetection::boxRotation() const {
  const platform::Transform* car = transform().parent();
  return car ? car->rotation() : transform().rotation();
}

// Each obstacle adds at most one distance per side, and a side without its sensor object adds
// none. GetMinValueFloat() then reduces each list to the single value that drives a bar.
void SphereDetection::FindMinimumDistance(const std::vector<platform::Collider*>& hitColliders) {
  for (const platform::Collider* collider : hitColliders) {
    if (!collider) {
      continue;
    }
    if (BackSensor1) {
      measureFrom(*BackSensor1, *collider, LeftDistancesList);
    }
    if (BackSensor2) {
      measureFrom(*BackSensor2, *collider, RightDistancesList);
    }
  }
  minleftval = FindMinListVal::GetMinValueFloat(LeftDistancesList);
  minrightval = FindMinListVal::GetMinValueFloat(RightDistancesList);
  // The lists must be empty before the next step, or old distances would mix with new ones.
  // clear() keeps the reserved storage.
  LeftDistancesList.clear();
  RightDistancesList.clear();
  ProcessLeftAndRight(minleftval, minrightval);
  // The caution image, clear in reverse gear, warns while either sensor is in the close band.
  if (fillForDistance(minleftval) == kFullFill || fillForDistance(minrightval) == kFullFill) {
    setDangerColor(NormalColor);
  }
}

// The ray is aimed at the obstacle's nearest point but reports whatever sensed obstacle it meets
// first on the way.
void SphereDetection::measureFrom(const platform::SceneObject& sensor,
                                  const platform::Collider& obstacle,
                                  std::vector<float>& distances) {
  platform::Vec3 from = sensor.transform().position();
  platform::Vec3 towards = platform::Physics::closestPoint(from, obstacle) - from;
  // Neither a point inside the obstacle nor a ray that meets nothing adds an entry, so a list can
  // stay empty although the box found obstacles.
  if (towards.length() < kInsideObstacle) {
    return;
  }
  platform::RaycastHit hit;
  if (platform::Physics::raycast(from, towards, hit, platform::kUnlimitedDistance, kSensedLayers,
                                 platform::QueryTriggers::ignore)) {
    distances.push_back(hit.distance);
  }
}

// Each limit belongs to the farther band: 1.0 gives 0.3, 0.5 gives 0.6, and 0.49 gives 1.0.
float SphereDetection::fillForDistance(float distance) {
  if (distance >= kFarDistance) {
    return kFarFill;
  }
  if (distance >= kNearDistance) {
    return kMiddleFill;
  }
  return kFullFill;
}

platform::Color SphereDetection::colourForFill(float fill) {
  if (fill >= kFullFill) {
    return kCloseColour;
  }
  return fill >= kMiddleFill ? kMiddleColour : kFarColour;
}

// With minleft 0.3 and minright 1.2, the left bar shows 0.3 in green and the right bar 1.0 in red.
void SphereDetection::ProcessLeftAndRight(float minleft, float minright) {
  float leftFill = fillForDistance(minright);
  float rightFill = fillForDistance(minleft);
  setBars(leftFill, rightFill);
  colourBars(colourForFill(leftFill), colourForFill(rightFill));
}

// Sets one bar directly from a distance, without the crossing in ProcessLeftAndRight() and without
// looking at SensorsEnabled.
void SphereDetection::ProcessLeftSenesor(float value) {
  if (LeftBar) {
    LeftBar->setFillAmount(fillForDistance(value));
    LeftBar->setColor(colourForFill(fillForDistance(value)));
  }
}

// The same for the right bar: a value of 0.7 fills it to 0.6 in amber.
void SphereDetection::RightSensorProcess(float value) {
  if (RightBar) {
    RightBar->setFillAmount(fillForDistance(value));
    RightBar->setColor(colourForFill(fillForDistance(value)));
  }
}

void SphereDetection::setBars(float leftFill, float rightFill) {
  if (LeftBar) {
    LeftBar->setFillAmount(leftFill);
  }
  if (RightBar) {
    RightBar->setFillAmount(rightFill);
  }
}

void SphereDetection::setDangerColor(platform::Color color) {
  if (DangerImage) {
    DangerImage->setColor(color);
  }
}

void SphereDetection::colourBars(platform::Color left, platform::Color right) {
  if (LeftBar) {
    LeftBar->setColor(left);
  }
  if (RightBar) {
    RightBar->setColor(right);
  }
}

}  // namespace game

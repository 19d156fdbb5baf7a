#pragma once

// Lights. The first enabled directional light is the sun: it lights every lit surface and,
// with `shadows` on, casts the scene's one shadow map. Point lights (brake lights, reversing
// lights) light what is within their range; the nearest few to the camera are used.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

enum class LightType { directional, point };

class Light final : public Component {
 public:
  static constexpr float kDefaultRange = 10.0f;
  static constexpr float kDefaultShadowDistance = 60.0f;

  Light() { updatable_ = false; }
  explicit Light(LightType type) : type_(type) { updatable_ = false; }
  ~Light() override;

  void describeFields(FieldVisitor& fields) override;

  // A directional light shines along its object's forward direction.
  LightType type() const { return type_; }
  void setType(LightType type) { type_ = type; }
  Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }
  float intensity() const { return intensity_; }
  void setIntensity(float intensity) { intensity_ = intensity; }
  // Point lights fade to nothing at this distance.
  float range() const { return range_; }
  void setRange(float range) { range_ = range; }
  bool shadows() const { return shadows_; }
  void setShadows(bool shadows) { shadows_ = shadows; }
  // 0: shadows invisible; 1: shadowed surfaces get only the ambient light.
  float shadowStrength() const { return shadowStrength_; }
  void setShadowStrength(float strength) { shadowStrength_ = mathf::clamp01(strength); }
  // How far from the camera the sun's shadows reach.
  float shadowDistance() const { return shadowDistance_; }
  void setShadowDistance(float distance) { shadowDistance_ = distance; }

 protected:
  void awake() override;

 private:
  LightType type_ = LightType::directional;
  Color color_ = Color::white();
  float intensity_ = 1.0f;
  float range_ = kDefaultRange;
  bool shadows_ = true;
  float shadowStrength_ = 0.8f;
  float shadowDistance_ = kDefaultShadowDistance;
  bool registered_ = false;
};

}  // namespace platform

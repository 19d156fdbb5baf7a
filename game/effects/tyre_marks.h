#pragma once

// Dark marks a skidding tyre leaves on the ground: where a wheel on the ground slides along
// (a hard stop with the wheels locked) or across (a sharp turn at speed), a strip as wide as
// the tyre is laid behind it, segment by segment. The marks are one mesh of a fixed number of
// segments, made when the car first runs; once they are all used, the oldest is laid again.
// Only the wheels' state is read: the car drives exactly as it would without them.

#include <array>
#include <cstddef>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {
class Mesh;
class MeshRenderer;
class WheelCollider;
struct WheelHit;
}  // namespace platform

namespace game {

class TyreMarks final : public platform::Component {
 public:
  static constexpr std::size_t kSegments = 800;
  static constexpr std::size_t kMaxWheels = 4;
  // A wheel marks the ground only above this speed, metres a second.
  static constexpr float kMarkingSpeed = 1.5f;
  // Sliding along: the share of the contact's speed the tyre does not roll (locked is 1).
  static constexpr float kSkiddingSlip = 0.5f;
  // Sliding across: the slip angle, radians.
  static constexpr float kSlidingAngle = 0.2f;
  static constexpr float kMarkWidth = 0.2f;
  static constexpr float kSegmentLength = 0.2f;
  // Above the ground, so the marks never flicker into it.
  static constexpr float kLift = 0.02f;
  static constexpr platform::Color kMarkColor{0.05f, 0.05f, 0.05f, 0.5f};
  static constexpr const char* kObjectName = "TyreMarks";

  // Segments laid since the car started, and how many are on the ground now.
  std::size_t segmentsLaid() const { return laid_; }
  std::size_t segmentsShown() const { return laid_ < kSegments ? laid_ : kSegments; }

 protected:
  void start() override;
  void update() override;

 private:
  struct Track {
    platform::Ref<platform::WheelCollider> wheel;
    bool marking = false;
    platform::Vec3 last;
    platform::Vec3 lastLeft;
    platform::Vec3 lastRight;
  };

  bool skidding(const platform::WheelCollider& wheel, platform::WheelHit& hit) const;
  void follow(Track& track);
  void lay(Track& track, platform::Vec3 left, platform::Vec3 right);

  std::array<Track, kMaxWheels> tracks_{};
  std::size_t wheelCount_ = 0;
  std::size_t laid_ = 0;
  bool changed_ = false;
  std::shared_ptr<platform::Mesh> mesh_;
  platform::Ref<platform::MeshRenderer> renderer_;
};

}  // namespace game

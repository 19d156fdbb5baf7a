#pragma once

// Reports to the log, once a second, how close the nearest obstacle is to the car's detectors.
// It drives nothing on screen.

#include <cstddef>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace game {

class Detector;

class CheckDanger final : public platform::Component {
 public:
  static constexpr float kCheckSeconds = 1.0f;
  // Only the first detectors count for the minimum: front, back and both sides.
  static constexpr std::size_t kMeasuredDetectors = 4;
  static constexpr float kDangerDistance = 1.0f;

  std::vector<platform::Ref<Detector>> Detectors;

  void describeFields(platform::FieldVisitor& fields) override;

  // True when some detector has an obstacle inside.
  bool CheckContacts();
  platform::Sequence CheckDangerNow();

  float minDistance() const { return MinDistance; }

 protected:
  void start() override;

 private:
  void reportMinimum();

  float MinDistance = 0;
};

}  // namespace game

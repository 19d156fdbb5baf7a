#pragma once

// The barrier wait clock: a small interface clock that appears, turning, for the 3 seconds
// between the car passing a barrier point and the barrier starting, then hides for good.

#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace game {

class ClockScript final : public platform::Component {
 public:
  static constexpr float kDefaultRotateSpeed = 8;
  // Shown for this many one-second waits of game time.
  static constexpr int kShownSeconds = 3;
  static constexpr float kWaitSeconds = 1.0f;

  // Degrees per second of game time about the clock's own z axis.
  float RotateSpeed = kDefaultRotateSpeed;

  void describeFields(platform::FieldVisitor& fields) override;

  // The barrier point's handler: shows the clock, the first time only.
  void SetUpClock();
  platform::Sequence CountDownStart();

  bool rotating() const { return RotateNow; }

 protected:
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  bool RotateNow = false;
};

}  // namespace game

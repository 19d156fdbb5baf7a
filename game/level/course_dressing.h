#pragma once

// Dresses a course as a place when its layout is first shown: a kerb and a pavement round its
// floor with street lamps and a wire fence, grass beyond with trees and a ring of low houses,
// and painted bays beside each marked one. It is decoration only: nothing of it collides, and
// nothing stands on the floor the car drives on but flat paint.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

struct CoursePlan;

class CourseDressing final : public platform::Component {
 public:
  static constexpr const char* kDressingName = "Dressing";

  // Varies the houses and trees of one course from another's; the same seed, the same place.
  int seed = 1;
  // Houses and trees; a course seen only from close by may leave them out.
  bool surroundings = true;

  CourseDressing() { updatable_ = false; }

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void awake() override;

 private:
  void dress(const CoursePlan& plan);
  bool dressed_ = false;
};

}  // namespace game

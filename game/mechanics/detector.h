#pragma once

// A trigger around the car that keeps the smallest distance to the obstacle inside it for as
// long as the contact lasts; CheckDanger reads it.

#include <string_view>

#include "platform/core/component.h"
#include "platform/physics/contact_receiver.h"

namespace game {

class Detector final : public platform::Component, public platform::ContactReceiver {
 public:
  static constexpr std::string_view kObstaclesTag = "Obstacles";
  // The closest distance while nothing is in contact.
  static constexpr float kNoDistance = 2000;

  bool InContact = false;
  float ThisClosestDistance = kNoDistance;

  void onTriggerStay(platform::Collider& other) override;
  void onTriggerExit(platform::Collider& other) override;

 private:
  float Temp = 0;
  bool First = true;
};

}  // namespace game

#pragma once

// A marker left on scene objects that once asked for advertisements; it does nothing.

#include "platform/core/component.h"

namespace game {

class ShowAds final : public platform::Component {
 public:
  ShowAds() { updatable_ = false; }
  void describeFields(platform::FieldVisitor& fields) override;
};

}  // namespace game

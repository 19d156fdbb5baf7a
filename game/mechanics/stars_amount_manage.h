#pragma once

// The label that shows the total of stars earned over all levels, read once when it first runs.

#include "platform/core/component.h"

namespace game {

class StarsAmountManage final : public platform::Component {
 protected:
  void start() override;
};

}  // namespace game

#pragma once

// The victory camera, enabled on the gameplay camera when the car parks. For now only its
// enabled state is used; the victory shot comes with the camera work.

#include "platform/core/component.h"

namespace game {

class WinningCamera final : public platform::Component {};

}  // namespace game

#pragma once

// Sits on the camera point inside each car and hands that point to the driving camera rig and
// the victory camera when the car starts, so both aim at the car that is being driven.

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace game {

class CameraControl;
class WinningCamera;

class SetCamerPoints final : public platform::Component {
 public:
  platform::Ref<CameraControl> MainCam;
  platform::Ref<WinningCamera> WinCamScript;

  void describeFields(platform::FieldVisitor& fields) override;

 protected:
  void start() override;
};

}  // namespace game

/*
 * On start, hands this object's transform to whichever of the two cameras is set; the driving rig
 * takes it as both its camera point and its target.
 */
#include "game/cameras/set_camer_points.h"

#include "game/cameras/camera_control.h"
#include "game/cameras/winning_camera.h"
#include "platform/core/fields.h"

namespace game {

void SetCamerPoints::describeFields(platform::FieldVisitor& fields) {
  fields("MainCam", MainCam);
  fields("WinCamScript", WinCamScript);
}

void SetCamerPoints::start() {
  if (WinCamScript) {
    WinCamScript->Target = &transform();
  }
  if (MainCam) {
    MainCam->cameraPoint = &transform();
    MainCam->target = &transform();
  }
}

}  // namespace game

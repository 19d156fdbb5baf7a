/*
 * Ties the camera component types to the names that scene files use for them, in one function that
 * fills the registry it is given.
 */
#include "game/cameras/camera_components.h"

#include "game/cameras/camera_control.h"
#include "game/cameras/camera_point_set.h"
#include "game/cameras/reflection_manager.h"
#include "game/cameras/reset_camera.h"
#include "game/cameras/rotate_camera_around.h"
#include "game/cameras/set_camer_points.h"
#include "game/cameras/top_down_camera.h"
#include "game/cameras/winning_camera.h"
#include "platform/scene/component_registry.h"

namespace game {

void registerCameraComponents(platform::ComponentRegistry& registry) {
  registry.add<CameraControl>("CameraControl");
  registry.add<TopDownCamera>("TopDownCamera");
  registry.add<WinningCamera>("WinningCamera");
  // The string has to match the scene files letter for letter, so keep this spelling even if the
  // class is renamed.
  registry.add<SetCamerPoints>("SetCamerPoints");
  registry.add<CameraPointSet>("CameraPointSet");
  registry.add<ResetCamera>("ResetCamera");
  registry.add<ReflectionManager>("ReflectionManager");
  registry.add<RotateCameraAround>("RotateCameraAround");
}

}  // namespace game

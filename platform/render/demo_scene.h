#pragma once

// A small car park for looking at the renderer before any real scene exists: asphalt, painted
// bays, a marked spot, boxes, cones and wheels under an afternoon sun, seen by a camera that
// slowly circles it.

namespace platform {

class Camera;
class Engine;

// Builds the objects in `engine` and returns the camera.
Camera& buildDemoScene(Engine& engine);

}  // namespace platform

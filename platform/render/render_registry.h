#pragma once

// Private to the renderer: every camera, mesh renderer, light and environment that has woken,
// in the order they woke. Components enter when first active and leave when they are freed;
// the renderer skips the ones that are disabled or destroyed meanwhile.

#include <algorithm>
#include <vector>

namespace platform {

class Camera;
class Environment;
class Light;
class MeshRenderer;

class RenderRegistry {
 public:
  static RenderRegistry& get();

  void add(Camera* camera) { cameras_.push_back(camera); }
  void add(MeshRenderer* renderer) { meshRenderers_.push_back(renderer); }
  void add(Light* light) { lights_.push_back(light); }
  void add(Environment* environment) { environments_.push_back(environment); }
  void remove(Camera* camera) { std::erase(cameras_, camera); }
  void remove(MeshRenderer* renderer) { std::erase(meshRenderers_, renderer); }
  void remove(Light* light) { std::erase(lights_, light); }
  void remove(Environment* environment) { std::erase(environments_, environment); }

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<Environment*>& environments() const { return environments_; }

 private:
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<Light*> lights_;
  std::vector<Environment*> environments_;
};

}  // namespace platform

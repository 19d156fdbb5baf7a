/*
 * Adds the renderer to RenderRegistry when it first wakes and removes it on destruction;
 * registered_ keeps a second awake from adding it twice, and an object that never woke from being
 * removed.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/fields.h"
#include "platform/render/render_registry.h"

namespace platform {

MeshRenderer::~MeshRenderer() {
  if (registered_) {
    RenderRegistry::get().remove(this);
  }
}

void MeshRenderer::awake() {
  if (!registered_) {
    registered_ = true;
    RenderRegistry::get().add(this);
  }
}

void MeshRenderer::describeFields(FieldVisitor& fields) {
  fields("mesh", mesh_);
  fields("material", material_);
  fields("castShadows", castShadows_);
  fields("receiveShadows", receiveShadows_);
}

}  // namespace platform

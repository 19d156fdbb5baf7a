/*
 * Holds the single registry, built when get is first called.
 */
#include "platform/render/render_registry.h"

namespace platform {

RenderRegistry& RenderRegistry::get() {
  static RenderRegistry registry;
  return registry;
}

}  // namespace platform

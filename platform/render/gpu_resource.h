#pragma once

// What the drawing back end keeps beside a mesh or texture (its buffers on the graphics card).
// Opaque to everyone else; a headless run never makes one.

#include <memory>

namespace platform {

class GpuResource {
 public:
  virtual ~GpuResource() = default;
};

// A mesh or texture carries one slot; `version` tells the back end when to upload again.
struct GpuSlot {
  std::unique_ptr<GpuResource> resource;
  unsigned uploadedVersion = 0;
};

}  // namespace platform

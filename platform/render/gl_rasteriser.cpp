/*
 * Detects software rendering by searching the current GL context's renderer string for known
 * rasteriser names.
 */
#include "platform/render/gl_rasteriser.h"

#include <GLES3/gl3.h>

#include <cstring>

namespace platform {
namespace {

constexpr const char* kSoftwareRasteriserNames[] = {"llvmpipe", "softpipe"};

}  // namespace

bool glSoftwareRasteriser() {
  const GLubyte* name = glGetString(GL_RENDERER);
  // Without a current context the answer is false.
  if (!name) {
    return false;
  }
  for (const char* software : kSoftwareRasteriserNames) {
    // Matches a substring, as Mesa adds details after the name: "llvmpipe (LLVM ...)".
    if (std::strstr(reinterpret_cast<const char*>(name), software)) {
      return true;
    }
  }
  return false;
}

}  // namespace platform

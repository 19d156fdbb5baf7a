#pragma once

// Inside the platform only: building a GL ES shader program, shared by the renderer and the
// interface drawing.

#include <GLES3/gl3.h>

#include <string>

namespace platform {

// The linked program, or 0 with the compiler's or linker's words in `error`.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace platform

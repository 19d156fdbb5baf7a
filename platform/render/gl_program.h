#pragma once

// Inside the platform only: building a GL ES shader program, shared by the renderer and the
// interface drawing.

#include <GLES3/gl3.h>

#include <filesystem>
#include <string>

namespace platform {

// The linked program, or 0 with the compiler's or linker's words in `error`. With a folder for
// programs (`ProgramBinaryCache`) and a driver that hands them out, one kept on an earlier link
// is loaded instead of compiled, and one compiled is kept.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);
// Where the program built from these sources on the current driver is kept.
std::filesystem::path keptProgramFile(const char* vertexSource, const char* fragmentSource);

}  // namespace platform

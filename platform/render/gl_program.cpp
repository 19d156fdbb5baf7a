#include "platform/render/gl_program.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/render/program_binary_cache.h"

namespace platform {
namespace {

constexpr int kInfoLogBytes = 2048;
// A kept program file: this mark, the driver's binary format, the hash of what it was built
// from, then the driver's bytes.
constexpr std::uint32_t kKeptProgramMark = 0x42505354;  // "TSPB"
#if !defined(__EMSCRIPTEN__)
// No driver's program comes near this; a larger file is not one of ours.
constexpr std::streamoff kLargestKeptProgram = 16 << 20;
#endif
constexpr std::uint64_t kHashStart = 14695981039346656037ull;
constexpr std::uint64_t kHashPrime = 1099511628211ull;

struct KeptProgramHeader {
  std::uint32_t mark = kKeptProgramMark;
  std::uint32_t format = 0;
  std::uint64_t builtFrom = 0;
};

std::uint64_t hashed(std::uint64_t hash, const char* text) {
  for (const char* c = text ? text : ""; *c; ++c) {
    hash = (hash ^ static_cast<unsigned char>(*c)) * kHashPrime;
  }
  return (hash ^ 0xffu) * kHashPrime;  // ends each text, so "ab"+"c" differs from "a"+"bc"
}

// What a program is built from, the driver included: another driver, or another version of
// it, cannot load this one's programs.
std::uint64_t builtFrom(const char* vertexSource, const char* fragmentSource) {
  std::uint64_t hash = kHashStart;
  hash = hashed(hash, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  hash = hashed(hash, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  hash = hashed(hash, vertexSource);
  return hashed(hash, fragmentSource);
}

bool driverKeepsPrograms() {
#if defined(__EMSCRIPTEN__)
  return false;  // WebGL hands out no programs
#else
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  return formats > 0;
#endif
}

std::filesystem::path keptProgramFile(std::uint64_t key) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.program", static_cast<unsigned long long>(key));
  return ProgramBinaryCache::folder() / name;
}

// The program kept for `key`, or 0 when there is none or the driver refuses it.
GLuint loadKeptProgram(std::uint64_t key) {
#if defined(__EMSCRIPTEN__)
  (void)key;
  return 0;
#else
  std::ifstream in(keptProgramFile(key), std::ios::binary);
  KeptProgramHeader header;
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
      header.mark != kKeptProgramMark || header.builtFrom != key) {
    return 0;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty() || static_cast<std::streamoff>(bytes.size()) > kLargestKeptProgram) {
    return 0;
  }
  GLuint program = glCreateProgram();
  glProgramBinary(program, header.format, bytes.data(), static_cast<GLsizei>(bytes.size()));
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(program);
    return 0;
  }
  return program;
#endif
}

// Written beside its place and renamed in, so a run stopped halfway or another copy of the
// game writing the same program leaves either no file or a whole one.
void keepProgram(GLuint program, std::uint64_t key) {
#if defined(__EMSCRIPTEN__)
  (void)program;
  (void)key;
#else
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0 || length > kLargestKeptProgram) {
    return;
  }
  std::vector<char> bytes(static_cast<std::size_t>(length));
  KeptProgramHeader header;
  header.builtFrom = key;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &header.format, bytes.data());
  if (written <= 0) {
    return;
  }
  std::error_code error;
  std::filesystem::create_directories(ProgramBinaryCache::folder(), error);
  std::filesystem::path file = keptProgramFile(key);
  std::filesystem::path partial = file;
  partial += "." + std::to_string(getpid()) + ".new";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(bytes.data(), written);
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(partial, error);
      return;
    }
  }
  std::filesystem::rename(partial, file, error);
  if (error) {
    std::filesystem::remove(partial, error);
  }
#endif
}

GLuint compileShader(GLenum kind, const char* source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[kInfoLogBytes] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint compileAndLink(const char* vertexSource, const char* fragmentSource, bool toKeep,
                      std::string& error) {
  GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource, error);
  GLuint fragment = vertex ? compileShader(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
  if (!vertex || !fragment) {
    glDeleteShader(vertex);
    return 0;
  }
  GLuint program = glCreateProgram();
#if !defined(__EMSCRIPTEN__)
  if (toKeep) {
    glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
  }
#else
  (void)toKeep;
#endif
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[kInfoLogBytes] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("program does not link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace

std::filesystem::path keptProgramFile(const char* vertexSource, const char* fragmentSource) {
  return keptProgramFile(builtFrom(vertexSource, fragmentSource));
}

GLuint linkProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
  const bool keeping = !ProgramBinaryCache::folder().empty() && driverKeepsPrograms();
  const std::uint64_t key = keeping ? builtFrom(vertexSource, fragmentSource) : 0;
  if (keeping) {
    if (GLuint kept = loadKeptProgram(key)) {
      return kept;
    }
  }
  GLuint program = compileAndLink(vertexSource, fragmentSource, keeping, error);
  if (program && keeping) {
    keepProgram(program, key);
  }
  return program;
}

}  // namespace platform

#include "platform/render/gl_program.h"

namespace platform {
namespace {

constexpr int kInfoLogBytes = 2048;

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

}  // namespace

GLuint linkProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
  GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource, error);
  GLuint fragment = vertex ? compileShader(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
  if (!vertex || !fragment) {
    glDeleteShader(vertex);
    return 0;
  }
  GLuint program = glCreateProgram();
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

}  // namespace platform

/*
 * Collects the interface's quads on the CPU and draws them in the order they were added. Each
 * frame calls begin(), then add() for each quad, then draw(); neighbouring quads with the same
 * texture and the same need for a fill cut are merged into one run, and each run costs one draw
 * call. Sprite textures are uploaded on first use and kept across frames in a map that notices
 * when a sprite has died. One vertex buffer and two shader programs serve all the runs.
 */
#include "platform/ui/ui_draw_batch.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/render/gl_program.h"
#include "platform/render/mip_levels.h"
#include "platform/ui/sprite.h"

namespace platform {
namespace {

// A starting size for the vectors, not a limit: they grow when a frame holds more.
constexpr std::size_t kTypicalQuads = 1024;
constexpr int kVerticesPerQuad = 6;

// Positions arrive in pixels with the origin at the bottom left and are mapped to -1..1: on a
// screen 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5. The attribute slots must match those
// set up in create().
const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aRectUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aFill;
layout(location = 5) in float aShading;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vRectUv;
out vec4 vColor;
out vec4 vFill;
out float vShading;
void main() {
  vUv = aUv;
  vRectUv = aRectUv;
  vColor = aColor;
  vFill = aFill;
  vShading = aShading;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Fill methods: 1 horizontal, 2 vertical, 3 radial 90, 4 radial 180, 5 radial 360. Origins
// count clockwise round the picture from the left, bottom or bottom-left. Built twice, with
// and without FILLED: a software rasteriser runs every branch of the fill's cut for every
// pixel of a quad, so the quads shown whole (nearly all) take the program without it.
const char* const kFragmentShaderBody = R"(
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec2 vRectUv;
in vec4 vColor;
in vec4 vFill;
in float vShading;
out vec4 fragColor;
const float PI = 3.14159265;

vec2 turnAnticlockwise(vec2 v, float angle) {
  float c = cos(angle);
  float s = sin(angle);
  return vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

bool shown(vec2 p) {
  int method = int(vFill.x + 0.5);
  float amount = vFill.y;
  int origin = int(vFill.z + 0.5);
  bool clockwise = vFill.w > 0.5;
  if (method == 0 || amount >= 1.0) return true;
  if (amount <= 0.0) return false;
  if (method == 1) return origin == 1 ? p.x >= 1.0 - amount : p.x <= amount;
  if (method == 2) return origin == 1 ? p.y >= 1.0 - amount : p.y <= amount;
  vec2 centre;
  vec2 start;
  float sweep;
  if (method == 3) {
    centre = origin == 0 ? vec2(0.0, 0.0) : origin == 1 ? vec2(0.0, 1.0)
           : origin == 2 ? vec2(1.0, 1.0) : vec2(1.0, 0.0);
    sweep = 0.5 * PI;
  } else if (method == 4) {
    centre = origin == 0 ? vec2(0.5, 0.0) : origin == 1 ? vec2(0.0, 0.5)
           : origin == 2 ? vec2(0.5, 1.0) : vec2(1.0, 0.5);
    sweep = PI;
  } else {
    centre = vec2(0.5);
    sweep = 2.0 * PI;
  }
  if (method == 5) {
    start = origin == 0 ? vec2(0.0, -1.0) : origin == 1 ? vec2(-1.0, 0.0)
          : origin == 2 ? vec2(0.0, 1.0) : vec2(1.0, 0.0);
  } else {
    // Half the sweep back from the direction into the picture.
    vec2 inward = normalize(vec2(0.5) - centre);
    start = turnAnticlockwise(inward, clockwise ? 0.5 * sweep : -0.5 * sweep);
  }
  vec2 v = p - centre;
  float across = start.x * v.y - start.y * v.x;
  float angle = atan(clockwise ? -across : across, dot(start, v));
  if (angle < 0.0) angle += 2.0 * PI;
  return angle / sweep <= amount;
}

void main() {
  vec4 texel = texture(uTexture, vUv);
  float edge = max(fwidth(texel.r) * 0.5, 0.5 / 255.0);
#ifdef FILLED
  if (!shown(vRectUv)) discard;
#endif
  vec4 color = vColor;
  if (vShading < 0.5) {
    color *= texel;
  } else if (vShading < 1.5) {
    color.a *= smoothstep(0.5 - edge, 0.5 + edge, texel.r);
  } else {
    color.a *= texel.r;
  }
  if (color.a <= 0.0) discard;
  fragColor = color;
}
)";

// Leaves the new texture bound. Mip levels are made only for RGBA data, so ask for `mips` only
// with that format: the mipmap filter set below needs the full chain to sample properly.
GLuint makeTexture(int width, int height, GLenum format, const void* data, bool mips) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  if (mips && format == GL_RGBA) {
    uploadRgbaWithMipLevels(width, height, static_cast<const std::uint8_t*>(data));
  } else {
    // Rows are packed without padding. The GL default of 4 would read a one-channel row of 5
    // pixels as 8 bytes and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum internal = format == GL_RED ? GL_R8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, format,
                 GL_UNSIGNED_BYTE, data);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps linear filtering at a picture's edge from blending in the opposite side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace

// Returns null with `error` filled by the link step when a program fails. The half-made batch is
// then destroyed, which works because GL ignores the name 0 when deleting textures, buffers,
// vertex arrays and programs.
std::unique_ptr<UiDrawBatch> UiDrawBatch::create(std::string& error) {
  std::unique_ptr<UiDrawBatch> batch(new UiDrawBatch());
  for (bool filled : {false, true}) {
    std::string source =
        std::string("#version 300 es\n") + (filled ? "#define FILLED\n" : "") + kFragmentShaderBody;
    // Index 1 holds the program with the fill cut, index 0 the one without; draw() picks by the
    // same rule.
    Program& program = batch->programs_[filled ? 1 : 0];
    program.id = linkProgram(kVertexShader, source.c_str(), error);
    if (!program.id) {
      return nullptr;
    }
    program.screen = glGetUniformLocation(program.id, "uScreen");
    program.texture = glGetUniformLocation(program.id, "uTexture");
  }
  glGenVertexArrays(1, &batch->vertexArray_);
  glGenBuffers(1, &batch->vertexBuffer_);
  glBindVertexArray(batch->vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, batch->vertexBuffer_);
  // The offset counts from the start of the buffer bound to GL_ARRAY_BUFFER at the time of the
  // call, so the vertex buffer has to be bound before these calls. The vertex array remembers the
  // result.
  auto attribute = [](GLuint slot, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 2, offsetof(Vertex, x));
  attribute(1, 2, offsetof(Vertex, u));
  attribute(2, 2, offsetof(Vertex, rectU));
  attribute(3, 4, offsetof(Vertex, r));
  attribute(4, 4, offsetof(Vertex, fillMethod));
  attribute(5, 1, offsetof(Vertex, shading));
  glBindVertexArray(0);
  // A white texel multiplies the vertex colour by 1, so plain coloured quads can use the picture
  // shading.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  batch->whiteTexture_ = makeTexture(1, 1, GL_RGBA, white, false);
  batch->vertices_.reserve(kTypicalQuads * kVerticesPerQuad);
  // Room for 1024 / 8 = 128 runs, one for every eight quads.
  batch->runs_.reserve(kTypicalQuads / 8);
  return batch;
}

UiDrawBatch::~UiDrawBatch() {
  for (auto& [sprite, made] : spriteTextures_) {
    glDeleteTextures(1, &made.texture);
  }
  glDeleteTextures(1, &whiteTexture_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
  for (const Program& program : programs_) {
    glDeleteProgram(program.id);
  }
}

// The sprite must not be null. The map holds only a weak reference, so a cached texture does not
// keep its sprite alive.
unsigned UiDrawBatch::textureFor(const std::shared_ptr<Sprite>& sprite) {
  auto found = spriteTextures_.find(sprite.get());
  // The address alone could be a new sprite where a freed one was.
  if (found != spriteTextures_.end() && found->second.sprite.lock() == sprite) {
    return found->second.texture;
  }
  const SpritePixels& pixels = sprite->pixels();
  GLuint texture = 0;
  // A sprite without pixels is stored with texture 0, so later calls return 0 from the map without
  // trying again.
  if (!pixels.empty()) {
    bool oneChannel = pixels.channels == 1;
    // One-channel pictures are uploaded without mip levels, RGBA ones with them.
    texture = makeTexture(pixels.width, pixels.height, oneChannel ? GL_RED : GL_RGBA,
                          pixels.data.data(), !oneChannel);
  }
  // The entry belongs to a dead sprite that had the same address: free its texture before reusing
  // the slot, or the name would be lost.
  if (found != spriteTextures_.end()) {
    glDeleteTextures(1, &found->second.texture);
    found->second = {sprite, texture};
  } else {
    spriteTextures_.emplace(sprite.get(), SpriteTexture{sprite, texture});
  }
  return texture;
}

// Rows are uploaded in the given order, so the first row, the top one, lies at v = 0. The caller
// owns the returned name and frees it with deleteTexture().
unsigned UiDrawBatch::uploadCoverage(int width, int height, const std::uint8_t* data) {
  return makeTexture(width, height, GL_RED, data, false);
}

void UiDrawBatch::deleteTexture(unsigned texture) {
  GLuint name = texture;
  glDeleteTextures(1, &name);
}

void UiDrawBatch::begin() {
  // Clearing keeps the vectors' capacity, so later frames of similar size need no new allocation.
  vertices_.clear();
  runs_.clear();
}

void UiDrawBatch::add(unsigned texture, const UiQuad& quad, Color color, const UiFill& fill,
                      UiShading shading) {
  // An amount of 1 or more shows the whole quad, so it joins the unfilled runs. An amount of 0
  // counts as filled, and the shader then discards every pixel.
  const bool filled = fill.method != 0 && fill.amount < 1;
  // Only the last run is compared, because merging with an earlier one would change what covers
  // what. Textures A, A, B, A give three runs, not two.
  if (runs_.empty() || runs_.back().texture != texture || runs_.back().filled != filled) {
    runs_.push_back({texture, filled, static_cast<int>(vertices_.size()), 0});
  }
  // Two triangles share the diagonal from bottom-left to top-right.
  static constexpr int kCornerOrder[kVerticesPerQuad] = {0, 1, 2, 0, 2, 3};
  for (int corner : kCornerOrder) {
    vertices_.push_back({quad.position[corner].x, quad.position[corner].y, quad.uv[corner].x,
                         quad.uv[corner].y, quad.rectUv[corner].x, quad.rectUv[corner].y, color.r,
                         color.g, color.b, color.a, fill.method, fill.amount, fill.origin,
                         fill.clockwise, static_cast<float>(shading)});
  }
  runs_.back().vertexCount += kVerticesPerQuad;
}

// Overwrites both counts in `stats`, also when there is nothing to draw. The gathered quads stay
// until the next begin().
void UiDrawBatch::draw(int pixelWidth, int pixelHeight, UiDrawStats& stats) {
  stats.quads = static_cast<int>(vertices_.size()) / kVerticesPerQuad;
  stats.drawCalls = 0;
  if (vertices_.empty()) {
    return;
  }
  // Uniform values belong to a program, so both need the screen size even if a frame uses only one
  // of them.
  for (const Program& program : programs_) {
    glUseProgram(program.id);
    glUniform2f(program.screen, static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
    glUniform1i(program.texture, 0);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const std::size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > bufferBytes_) {
    // At least doubles when it grows: a store of 100000 bytes that needs 110000 becomes 200000. It
    // never shrinks.
    bufferBytes_ = std::max(bytes, bufferBytes_ * 2);
  }
  // A fresh store each frame: the driver need not wait for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr, GL_STREAM_DRAW);
  // Only the part in use is filled; the rest of the store stays undefined and no run reaches it.
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  glEnable(GL_BLEND);
  // Alpha has its own factors: with GL_ONE, half-opaque over opaque gives 0.5 + 1 * 0.5 = 1,
  // whereas GL_SRC_ALPHA would give 0.75 and leave the target partly transparent.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Matches neither program index, so the first run always selects its program.
  int bound = -1;
  for (const Run& run : runs_) {
    if (int wanted = run.filled ? 1 : 0; wanted != bound) {
      glUseProgram(programs_[static_cast<std::size_t>(wanted)].id);
      bound = wanted;
    }
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, run.firstVertex, run.vertexCount);
    ++stats.drawCalls;
  }
  // Blending and the bindings are put back to their defaults, so drawing that follows does not
  // inherit them.
  glDisable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace platform

#pragma once

// Private to the interface drawing: quads gathered over a frame into one vertex buffer and
// drawn with as few GL calls as the textures allow (OpenGL ES 3.0 underneath, never seen from
// here). Needs the window's GL context current for its whole life.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Sprite;

// How a quad's texture is read: colours, a distance field (edge at 0.5), or coverage (text).
enum class UiShading { picture = 0, distanceField = 1, coverage = 2 };

// Which part of a filled image shows, as the fragment shader cuts it.
struct UiFill {
  float method = 0;  // 0 all, then FillMethod + 1
  float amount = 1;
  float origin = 0;
  float clockwise = 1;
};

// Corners in the order bottom-left, top-left, top-right, bottom-right; positions in screen
// pixels, `rectUv` where each corner lies in the image's drawn rectangle (0..1) for the fill.
struct UiQuad {
  Vec2 position[4];
  Vec2 uv[4];
  Vec2 rectUv[4];
};

struct UiDrawStats {
  int quads = 0;
  int drawCalls = 0;
};

class UiDrawBatch {
 public:
  static std::unique_ptr<UiDrawBatch> create(std::string& error);
  ~UiDrawBatch();
  UiDrawBatch(const UiDrawBatch&) = delete;
  UiDrawBatch& operator=(const UiDrawBatch&) = delete;

  unsigned whiteTexture() const { return whiteTexture_; }
  // The sprite's picture on the graphics card, uploaded the first time; 0 when it has none.
  unsigned textureFor(const std::shared_ptr<Sprite>& sprite);
  // A single-channel picture, first row at the top (glyph atlases).
  unsigned uploadCoverage(int width, int height, const std::uint8_t* data);
  void deleteTexture(unsigned texture);

  void begin();
  void add(unsigned texture, const UiQuad& quad, Color color, const UiFill& fill,
           UiShading shading);
  void draw(int pixelWidth, int pixelHeight, UiDrawStats& stats);

 private:
  UiDrawBatch() = default;

  struct Vertex {
    float x, y, u, v, rectU, rectV;
    float r, g, b, a;
    float fillMethod, fillAmount, fillOrigin, fillClockwise;
    float shading;
  };
  struct Run {
    unsigned texture;
    // Its quads are cut by a fill.
    bool filled;
    int firstVertex;
    int vertexCount;
  };
  struct SpriteTexture {
    std::weak_ptr<Sprite> sprite;
    unsigned texture = 0;
  };

  // Quads shown whole, and quads cut by a fill.
  struct Program {
    unsigned id = 0;
    int screen = -1;
    int texture = -1;
  };
  std::array<Program, 2> programs_{};
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  std::size_t bufferBytes_ = 0;
  unsigned whiteTexture_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  std::unordered_map<const Sprite*, SpriteTexture> spriteTextures_;
};

}  // namespace platform

/*
 * Draws the enabled root canvases as a list of textured quads. drawOverlay starts the State on its
 * first call, then each frame sorts the canvases, adds the letterbox bars and walks each canvas's
 * tree; images and texts found there become quads in the batch, which is drawn at the end. The
 * order of adding is the order of covering, so what is added later lies on top. Rectangles reach
 * the quads through ScreenFrame, which turns fractions of a rectangle into screen positions and so
 * carries rotation and scale. Baked fonts stay in State from frame to frame.
 */
#include "platform/ui/ui_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_atlas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw_batch.h"
#include "platform/ui/ui_event_system.h"

namespace platform {
namespace {

constexpr std::size_t kTypicalCanvases = 16;
constexpr std::size_t kTypicalLines = 32;
// Sizes baked at once before the least used is let go (a window being resized passes many).
constexpr std::size_t kMaxAtlases = 12;
// Larger texts are drawn from this size's glyphs, scaled.
constexpr int kLargestBakedPixels = 160;
constexpr char32_t kReplacementCharacter = '?';

bool shows(const Component& component) {
  return !component.isDestroyed() && component.isActiveAndEnabled();
}

// Where a rectangle lies on screen: a point at local fractions (fx, fy) of it is
// origin + across * fx + up * fy.
struct ScreenFrame {
  // across and up are whole edges in screen pixels, so at(1, 1) is the far corner. For origin (10,
  // 20), across (100, 0) and up (0, 50), at(0.5, 1) is (60, 70).
  Vec2 origin, across, up;
  float width = 0, height = 0;  // in the rectangle's own units

  Vec2 at(float fx, float fy) const { return origin + across * fx + up * fy; }
  static ScreenFrame of(RectTransform& rect) {
    std::array<Vec3, 4> corners = rect.worldCorners();
    UiRect local = rect.rect();
    ScreenFrame frame;
    // Corners 0, 1 and 3 are enough, as the fourth corner of a parallelogram follows from them;
    // depth is dropped.
    frame.origin = {corners[0].x, corners[0].y};
    frame.across = Vec2{corners[3].x, corners[3].y} - frame.origin;
    frame.up = Vec2{corners[1].x, corners[1].y} - frame.origin;
    frame.width = local.width;
    frame.height = local.height;
    return frame;
  }
  bool axisAligned() const { return across.y == 0 && up.x == 0; }
};

// One stretch of a picture: fractions of the rectangle and of the picture.
struct Patch {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

// Corners run bottom left, top left, top right, bottom right. With fillFollowsPatch, rectUv spans
// 0 to 1 over the patch itself; without it, rectUv gives the patch's place in the whole rectangle,
// as drawSliced asks for.
UiQuad quadOf(const ScreenFrame& frame, const Patch& patch, bool fillFollowsPatch) {
  UiQuad quad;
  const float xs[4] = {patch.x0, patch.x0, patch.x1, patch.x1};
  const float ys[4] = {patch.y0, patch.y1, patch.y1, patch.y0};
  const float us[4] = {patch.u0, patch.u0, patch.u1, patch.u1};
  const float vs[4] = {patch.v0, patch.v1, patch.v1, patch.v0};
  for (int i = 0; i < 4; ++i) {
    quad.position[i] = frame.at(xs[i], ys[i]);
    quad.uv[i] = {us[i], vs[i]};
    quad.rectUv[i] = fillFollowsPatch
                         ? Vec2{(i < 2) ? 0.0f : 1.0f, (i == 1 || i == 2) ? 1.0f : 0.0f}
                         : Vec2{xs[i], ys[i]};
  }
  return quad;
}

// Reads one character of UTF-8 at `at` and moves past it; a broken sequence reads as one
// replacement character.
char32_t nextCharacter(const std::string& text, std::size_t& at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at++);
  if (lead < 0x80) {
    return lead;
  }
  // The lead byte tells how many bytes follow; a lone continuation byte gives -1. The caller must
  // pass an `at` below text.size().
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || at + static_cast<std::size_t>(extra) > text.size()) {
    return kReplacementCharacter;
  }
  // Keeps the lead's own value bits: for E2 82 AC, extra is 2, the mask 0x0F leaves 2, and the
  // loop makes 130 and then 8364, the euro sign.
  char32_t value = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    unsigned char next = byte(at);
    if ((next & 0xC0) != 0x80) {
      // The odd byte is not consumed: it is read again as the start of the next character.
      return kReplacementCharacter;
    }
    value = (value << 6) | (next & 0x3F);
    ++at;
  }
  return value;
}

}  // namespace

// Everything kept between frames, behind the header's pointer. The batch must still exist when the
// atlases go, as the destructor deletes their textures through it.
struct UiRenderer::State {
  struct Atlas {
    int pixelSize;
    bool bold;
    long lastUsedFrame;
    std::unique_ptr<FontAtlas> glyphs;
    unsigned texture;
  };
  struct Line {
    std::size_t begin, end;
    float width;  // atlas pixels
  };

  bool started = false;
  std::unique_ptr<UiDrawBatch> batch;
  std::unique_ptr<FontFile> boldFont;
  std::unique_ptr<FontFile> regularFont;
  std::vector<Atlas> atlases;
  std::vector<Canvas*> canvases;
  std::vector<Line> lines;
  long frame = 0;
  Stats stats;

  bool start() {
    // Set before anything can fail, so a failed start is logged once and not tried again every
    // frame.
    started = true;
    std::string error;
    batch = UiDrawBatch::create(error);
    if (!batch) {
      Log::error("The interface cannot be drawn: " + error);
      return false;
    }
    boldFont = FontFile::open(std::string(kBoldFontFile));
    regularFont = FontFile::open(std::string(kRegularFontFile));
    canvases.reserve(kTypicalCanvases);
    lines.reserve(kTypicalLines);
    atlases.reserve(kMaxAtlases);
    return true;
  }

  ~State() {
    if (batch) {
      for (Atlas& atlas : atlases) {
        batch->deleteTexture(atlas.texture);
      }
    }
  }

  void sortCanvases() {
    canvases.clear();
    for (Canvas* canvas : UiEventSystem::current().canvases()) {
      // Only root canvases start a walk; the others are reached as part of a tree and would
      // otherwise be drawn twice.
      if (shows(*canvas) && canvas->isRootCanvas()) {
        canvases.push_back(canvas);
      }
    }
    // Insertion sort: stable, in place, and canvases are few.
    for (std::size_t i = 1; i < canvases.size(); ++i) {
      Canvas* canvas = canvases[i];
      std::size_t j = i;
      // Strictly greater, so equal orders keep the order of enabling, and the canvas drawn last is
      // the one raycast prefers. Orders 2, 0, 2 become 0, 2, 2 with the first 2 still before the
      // second.
      for (; j > 0 && canvases[j - 1]->sortingOrder() > canvas->sortingOrder(); --j) {
        canvases[j] = canvases[j - 1];
      }
      canvases[j] = canvas;
    }
  }

  // Black above and below a letterboxed canvas's area, under every canvas: the world outside the
  // box a landscape layout keeps is not shown.
  void drawLetterbox(int pixelWidth, int pixelHeight) {
    for (Canvas* canvas : canvases) {
      if (!canvas->letterboxed()) {
        continue;
      }
      UiRect box = canvas->area();
      float width = static_cast<float>(pixelWidth);
      float top = static_cast<float>(pixelHeight);
      // On a screen 1920 high with an area from 656 to 1264, both bars are 656 high. Only the
      // first letterboxed canvas counts.
      addBar({0, 0}, width, box.yMin());
      addBar({0, box.yMax()}, width, top - box.yMax());
      return;
    }
  }
  void addBar(Vec2 origin, float width, float height) {
    if (width <= 0 || height <= 0) {
      return;
    }
    ScreenFrame frame{origin, {width, 0}, {0, height}, width, height};
    batch->add(batch->whiteTexture(), quadOf(frame, {0, 0, 1, 1, 0, 0, 1, 1}, true), Color::black(),
               UiFill{}, UiShading::picture);
  }

  void drawTree(SceneObject& object) {
    if (object.isDestroyed() || !object.activeInHierarchy()) {
      return;
    }
    const auto& components = object.components();
    // Goes over all components before drawing any, as a switched-off canvas may be listed after an
    // image on the same object.
    for (std::size_t i = 0; i < components.size(); ++i) {
      Component* component = components[i].get();
      if (auto* canvas = dynamic_cast<Canvas*>(component); canvas && !shows(*canvas)) {
        return;  // a switched-off canvas hides everything on it
      }
    }
    for (std::size_t i = 0; i < components.size(); ++i) {
      Component* component = components[i].get();
      if (!shows(*component)) {
        continue;
      }
      if (auto* image = dynamic_cast<Image*>(component)) {
        drawImage(*image);
      } else if (auto* text = dynamic_cast<Text*>(component)) {
        drawText(*text);
      }
    }
    for (Transform* child : object.transform().children()) {
      drawTree(child->sceneObject());
    }
  }

  void drawImage(Image& image) {
    Color color = image.drawnColor();
    if (color.a <= 0) {
      return;
    }
    ScreenFrame frame = ScreenFrame::of(image.rectTransform());
    const std::shared_ptr<Sprite>& sprite = image.sprite();
    unsigned texture = sprite ? batch->textureFor(sprite) : 0;
    UiShading shading = UiShading::picture;
    const SpritePixels* pixels = nullptr;
    if (texture) {
      pixels = &sprite->pixels();
      shading = sprite->shading() == SpriteShading::distanceField ? UiShading::distanceField
                : pixels->channels == 1                           ? UiShading::coverage
                                                                  : UiShading::picture;
    } else {
      texture = batch->whiteTexture();
    }
    ++stats.graphics;
    if (image.type() == ImageType::sliced && pixels && sprite->border().any()) {
      drawSliced(frame, *sprite, *pixels, texture, color, shading);
      return;
    }
    Patch patch{0, 0, 1, 1, 0, 0, 1, 1};
    if (image.preserveAspect() && pixels && frame.width > 0 && frame.height > 0) {
      fitAspect(patch, static_cast<float>(pixels->width) / static_cast<float>(pixels->height),
                frame.width / frame.height);
    }
    UiFill fill;
    if (image.type() == ImageType::filled) {
      fill.method = static_cast<float>(image.fillMethod()) + 1;
      fill.amount = image.fillAmount();
      fill.origin = static_cast<float>(image.fillOrigin());
      fill.clockwise = image.fillClockwise() ? 1.0f : 0.0f;
      if (fill.amount <= 0) {
        return;
      }
    }
    // The fill follows the patch, so with preserved aspect it measures the picture as shown, not
    // the whole rectangle.
    batch->add(texture, quadOf(frame, patch, true), color, fill, shading);
  }

  // Narrows the patch on one axis and centres it. A square picture in a rectangle twice as wide as
  // high gets share 0.5, so x runs from 0.25 to 0.75 and y stays whole.
  static void fitAspect(Patch& patch, float pictureAspect, float rectAspect) {
    if (rectAspect > pictureAspect) {
      float share = pictureAspect / rectAspect;
      patch.x0 = 0.5f - share * 0.5f;
      patch.x1 = 0.5f + share * 0.5f;
    } else {
      float share = rectAspect / pictureAspect;
      patch.y0 = 0.5f - share * 0.5f;
      patch.y1 = 0.5f + share * 0.5f;
    }
  }

  // Cuts rectangle and picture into three by three pieces: corners keep their size, edges stretch
  // one way and the middle both ways. A rectangle 200 wide with borders of 20 units gives xs of 0,
  // 0.1, 0.9 and 1.
  void drawSliced(const ScreenFrame& frame, const Sprite& sprite, const SpritePixels& pixels,
                  unsigned texture, Color color, UiShading shading) {
    const SpriteBorder& border = sprite.border();
    const float perUnit = sprite.pixelsPerUnit();
    float left = border.left / perUnit, right = border.right / perUnit;
    float bottom = border.bottom / perUnit, top = border.top / perUnit;
    // Borders wider than the rectangle shrink together.
    if (left + right > frame.width && left + right > 0) {
      // Borders of 30 and 10 in a width of 20 shrink by 0.5 to 15 and 5, leaving no middle.
      float shrink = frame.width / (left + right);
      left *= shrink;
      right *= shrink;
    }
    if (bottom + top > frame.height && bottom + top > 0) {
      float shrink = frame.height / (bottom + top);
      bottom *= shrink;
      top *= shrink;
    }
    const float w = std::max(frame.width, 1e-6f), h = std::max(frame.height, 1e-6f);
    const float pw = static_cast<float>(pixels.width), ph = static_cast<float>(pixels.height);
    const float xs[4] = {0, left / w, 1 - right / w, 1};
    const float ys[4] = {0, bottom / h, 1 - top / h, 1};
    // Taken from the unshrunk border, so a squeezed corner still shows its whole part of the
    // picture.
    const float us[4] = {0, border.left / pw, 1 - border.right / pw, 1};
    const float vs[4] = {0, border.bottom / ph, 1 - border.top / ph, 1};
    const UiFill whole;
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) {
          continue;
        }
        Patch patch{xs[column], ys[row], xs[column + 1], ys[row + 1],
                    us[column], vs[row], us[column + 1], vs[row + 1]};
        batch->add(texture, quadOf(frame, patch, false), color, whole, shading);
      }
    }
  }

  // Finds or bakes the glyphs for one size and weight; null means the text cannot be drawn. The
  // pointer is good only until the next call, which may erase or add entries.
  Atlas* atlasFor(int pixelSize, bool bold) {
    for (Atlas& atlas : atlases) {
      if (atlas.pixelSize == pixelSize && atlas.bold == bold) {
        atlas.lastUsedFrame = frame;
        // A failed bake is kept as an entry without glyphs, so it is not repeated at each text.
        return atlas.glyphs ? &atlas : nullptr;
      }
    }
    const FontFile* font = bold || !regularFont ? boldFont.get() : regularFont.get();
    if (!font) {
      return nullptr;
    }
    if (atlases.size() >= kMaxAtlases) {
      std::size_t oldest = 0;
      for (std::size_t i = 1; i < atlases.size(); ++i) {
        if (atlases[i].lastUsedFrame < atlases[oldest].lastUsedFrame) {
          oldest = i;
        }
      }
      batch->deleteTexture(atlases[oldest].texture);
      atlases.erase(atlases.begin() + static_cast<std::ptrdiff_t>(oldest));
    }
    Atlas atlas{pixelSize, bold, frame, FontAtlas::bake(*font, pixelSize), 0};
    if (atlas.glyphs) {
      atlas.texture = batch->uploadCoverage(atlas.glyphs->width(), atlas.glyphs->height(),
                                            atlas.glyphs->coverage().data());
      atlas.glyphs->releaseCoverage();
    }
    atlases.push_back(std::move(atlas));
    return atlases.back().glyphs ? &atlases.back() : nullptr;
  }

  // Falls back just as drawText does, so the measured widths match the drawn ones.
  float advanceOf(const FontAtlas& glyphs, char32_t character) {
    GlyphQuad quad;
    if (glyphs.glyph(character, quad) || glyphs.glyph(kReplacementCharacter, quad)) {
      return quad.advance;
    }
    return 0;
  }

  // Breaks the text into lines no wider than `maxWidth` atlas pixels, at spaces where it can.
  void breakLines(const std::string& text, const FontAtlas& glyphs, float maxWidth) {
    // With maxWidth 50 and advances of 10, "aaa bbb" overflows at the second b (50 + 10): the line
    // {0, 3, 30} ends at the space and reading starts again at 4, giving {4, 7, 30}.
    lines.clear();
    std::size_t lineStart = 0, at = 0;
    std::size_t lastSpace = std::string::npos;
    float width = 0, widthAtSpace = 0;
    while (at < text.size()) {
      std::size_t here = at;
      char32_t character = nextCharacter(text, at);
      if (character == '\n') {
        lines.push_back({lineStart, here, width});
        lineStart = at;
        width = 0;
        lastSpace = std::string::npos;
        continue;
      }
      float advance = advanceOf(glyphs, character);
      if (character == ' ') {
        lastSpace = here;
        widthAtSpace = width;
      } else if (width + advance > maxWidth && width > 0) {
        // The test for width > 0 above puts at least one character on each line, so a glyph wider
        // than the box cannot loop for ever. A space at the very start is no break place, as it
        // would leave an empty line.
        if (lastSpace != std::string::npos && lastSpace > lineStart) {
          lines.push_back({lineStart, lastSpace, widthAtSpace});
          at = lastSpace + 1;
        } else {
          lines.push_back({lineStart, here, width});
          at = here;
        }
        lineStart = at;
        width = 0;
        lastSpace = std::string::npos;
        continue;
      }
      width += advance;
    }
    lines.push_back({lineStart, text.size(), width});
  }

  void drawText(Text& text) {
    Color color = text.drawnColor();
    if (color.a <= 0 || text.text().empty() || text.fontSize() <= 0) {
      return;
    }
    ScreenFrame frame = ScreenFrame::of(text.rectTransform());
    if (frame.width <= 0 || frame.height <= 0) {
      return;
    }
    // Screen pixels per unit of the rectangle.
    const float scale = frame.across.length() / frame.width;
    // A font size of 40 at scale 5 is 200 screen pixels; it is baked at 160 and toScreen becomes
    // 1.25.
    const int screenPixels = std::max(1, static_cast<int>(std::lround(text.fontSize() * scale)));
    const int bakedPixels = std::min(screenPixels, kLargestBakedPixels);
    Atlas* atlas = atlasFor(bakedPixels, text.bold());
    if (!atlas) {
      return;
    }
    ++stats.graphics;
    const FontAtlas& glyphs = *atlas->glyphs;
    // Atlas pixels to fractions of the rectangle.
    const float toScreen = static_cast<float>(screenPixels) / static_cast<float>(bakedPixels);
    // For that size in a rectangle 100 units wide, unitsX is 1.25 / 500 = 0.0025, so a line holds
    // 400 atlas pixels.
    const float unitsX = toScreen / (scale * frame.width);
    const float unitsY = toScreen / (scale * frame.height);
    // Only unscaled, upright glyphs match the screen's pixels one to one, so others are left at
    // fractional places.
    const bool snap = frame.axisAligned() && bakedPixels == screenPixels;
    breakLines(text.text(), glyphs, 1.0f / unitsX);

    const float lineHeight = glyphs.ascent() - glyphs.descent() + glyphs.lineGap();
    // No gap follows the last line: three lines of 20 with a gap of 1 take 59.
    const float blockHeight = static_cast<float>(lines.size()) * lineHeight - glyphs.lineGap();
    // The alignments are taken as numbered row by row: 5 is column 2, row 1, so middle right.
    const int anchor = static_cast<int>(text.alignment());
    const int column = anchor % 3;  // left, centre, right
    const int row = anchor / 3;     // upper, middle, lower
    const float boxHeight = 1.0f / unitsY;
    // Height of the block's upper edge above the rectangle's bottom, in atlas pixels. A box of 100
    // and a block of 60 give 100, 80 and 60 for upper, middle and lower.
    const float top = row == 0   ? boxHeight
                      : row == 1 ? (boxHeight + blockHeight) * 0.5f
                                 : blockHeight;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Line& line = lines[i];
      float baseline = top - glyphs.ascent() - static_cast<float>(i) * lineHeight;
      float pen = column == 0   ? 0
                  : column == 1 ? (1.0f / unitsX - line.width) * 0.5f
                                : 1.0f / unitsX - line.width;
      Vec2 lineOrigin = frame.at(pen * unitsX, baseline * unitsY);
      if (snap) {
        lineOrigin = {std::round(lineOrigin.x), std::round(lineOrigin.y)};
      }
      float penOffset = 0;
      for (std::size_t at = line.begin; at < line.end;) {
        char32_t character = nextCharacter(text.text(), at);
        GlyphQuad glyph;
        if (!glyphs.glyph(character, glyph) && !glyphs.glyph(kReplacementCharacter, glyph)) {
          continue;
        }
        if (glyph.right > glyph.left && glyph.top > glyph.bottom) {
          addGlyph(frame, lineOrigin, penOffset, glyph, toScreen, snap, atlas->texture, color);
        }
        penOffset += glyph.advance;
      }
    }
  }

  void addGlyph(const ScreenFrame& frame, Vec2 lineOrigin, float penOffset, const GlyphQuad& glyph,
                float toScreen, bool snap, unsigned texture, Color color) {
    // Directions of the rectangle's x and y in screen pixels, one screen pixel long.
    Vec2 right = frame.across / std::max(frame.across.length(), 1e-6f);
    Vec2 up = frame.up / std::max(frame.up.length(), 1e-6f);
    // Rounds the running total and not each advance, so errors do not add up; snap implies that
    // toScreen is 1.
    float pen = snap ? std::round(penOffset) : penOffset * toScreen;
    auto place = [&](float x, float y) {
      return lineOrigin + right * (pen + x * toScreen) + up * (y * toScreen);
    };
    UiQuad quad;
    quad.position[0] = place(glyph.left, glyph.bottom);
    quad.position[1] = place(glyph.left, glyph.top);
    quad.position[2] = place(glyph.right, glyph.top);
    quad.position[3] = place(glyph.right, glyph.bottom);
    // Glyph pictures have v0 at the top, while quadOf puts v0 at the bottom.
    quad.uv[0] = {glyph.u0, glyph.v1};
    quad.uv[1] = {glyph.u0, glyph.v0};
    quad.uv[2] = {glyph.u1, glyph.v0};
    quad.uv[3] = {glyph.u1, glyph.v1};
    for (Vec2& corner : quad.rectUv) {
      corner = {0.5f, 0.5f};
    }
    batch->add(texture, quad, color, UiFill{}, UiShading::coverage);
  }
};

UiRenderer::UiRenderer() : state_(std::make_unique<State>()) {}

UiRenderer::~UiRenderer() = default;

void UiRenderer::drawOverlay(int pixelWidth, int pixelHeight) {
  State& state = *state_;
  if (!state.started && !state.start()) {
    return;
  }
  if (!state.batch) {
    return;
  }
  // Counted before drawing, so atlases used in this frame carry the newest number and are let go
  // last.
  ++state.frame;
  state.stats = {};
  state.batch->begin();
  state.sortCanvases();
  state.drawLetterbox(pixelWidth, pixelHeight);
  for (Canvas* canvas : state.canvases) {
    state.drawTree(canvas->sceneObject());
  }
  UiDrawStats drawn;
  state.batch->draw(pixelWidth, pixelHeight, drawn);
  stats_ = {state.stats.graphics, drawn.quads, drawn.drawCalls};
}

}  // namespace platform

#pragma once

// Private to the interface drawing: a TrueType font and its glyphs baked into one
// single-channel picture at one pixel size (stb_truetype underneath, never seen from here).

#include <cstddef>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace platform {

class FontFile {
 public:
  // Null, with a log line, when the file cannot be read as a font.
  static std::unique_ptr<FontFile> open(const std::filesystem::path& file);
  ~FontFile();

  struct Info;
  const Info& info() const { return *info_; }
  const unsigned char* bytes() const { return bytes_; }

 private:
  FontFile() = default;
  // The file mapped into memory, so only the parts the glyphs drawn need are ever read: a font
  // is most of a megabyte, of which the game draws a few hundred glyphs. Read into `copy_`
  // where it cannot be mapped.
  const unsigned char* bytes_ = nullptr;
  std::size_t mappedSize_ = 0;
  std::vector<unsigned char> copy_;
  std::unique_ptr<Info> info_;
};

// A glyph relative to the pen on the baseline, in pixels, y up; atlas coordinates 0..1 with
// v = 0 at the atlas's first row.
struct GlyphQuad {
  float left = 0, bottom = 0, right = 0, top = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // (u0, v0) at the top-left corner
  float advance = 0;
};

class FontAtlas {
 public:
  // The font's letters, digits, punctuation, Latin-1 and a few symbols, with an em of
  // `pixelSize` pixels. Null when they do not fit the largest atlas.
  static std::unique_ptr<FontAtlas> bake(const FontFile& font, int pixelSize);

  int pixelSize() const { return pixelSize_; }
  // False for a character the atlas does not hold.
  bool glyph(char32_t character, GlyphQuad& quad) const;
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // below the baseline: negative
  float lineGap() const { return lineGap_; }

  int width() const { return width_; }
  int height() const { return height_; }
  // One byte a pixel, first row at the top; empty once released.
  const std::vector<std::uint8_t>& coverage() const { return coverage_; }
  // Once the coverage is on the graphics card only the glyphs' places are needed here.
  void releaseCoverage() { std::vector<std::uint8_t>().swap(coverage_); }

 private:
  struct Range {
    char32_t first;
    int count;
    std::size_t firstGlyph;
  };
  int pixelSize_ = 0;
  int width_ = 0, height_ = 0;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::vector<Range> ranges_;
  std::vector<GlyphQuad> glyphs_;
  std::vector<std::uint8_t> coverage_;
};

}  // namespace platform

#include "platform/ui/font_atlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "platform/core/log.h"

namespace platform {
namespace {

struct CharacterRange {
  char32_t first;
  int count;
};

// Printable ASCII, Latin-1, dashes and quotes, the ellipsis, the euro, arrows and the star.
constexpr CharacterRange kCharacterRanges[] = {
    {0x20, 95},  {0xA0, 96},  {0x2013, 2}, {0x2018, 8},
    {0x2026, 1}, {0x20AC, 1}, {0x2190, 4}, {0x2605, 2},
};
constexpr int kSmallestAtlas = 128;
constexpr int kLargestAtlas = 4096;
constexpr int kGlyphPadding = 1;

}  // namespace

struct FontFile::Info {
  stbtt_fontinfo font;
};

FontFile::~FontFile() = default;

std::unique_ptr<FontFile> FontFile::open(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::unique_ptr<FontFile> font(new FontFile());
  font->bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  font->info_ = std::make_unique<Info>();
  if (font->bytes_.empty() ||
      !stbtt_InitFont(&font->info_->font, font->bytes_.data(),
                      stbtt_GetFontOffsetForIndex(font->bytes_.data(), 0))) {
    Log::error("The font " + file.string() + " cannot be read; texts are not drawn");
    return nullptr;
  }
  return font;
}

std::unique_ptr<FontAtlas> FontAtlas::bake(const FontFile& font, int pixelSize) {
  const stbtt_fontinfo& info = font.info().font;
  int glyphCount = 0;
  for (const CharacterRange& range : kCharacterRanges) {
    glyphCount += range.count;
  }
  // Start from a square that holds every glyph's em box, grow until they fit.
  int side = kSmallestAtlas;
  const long area = static_cast<long>(glyphCount) * (pixelSize + 2 * kGlyphPadding) *
                    (pixelSize + 2 * kGlyphPadding);
  while (static_cast<long>(side) * side < area && side < kLargestAtlas) {
    side *= 2;
  }
  std::vector<stbtt_packedchar> packed(static_cast<std::size_t>(glyphCount));
  std::vector<stbtt_pack_range> ranges;
  for (int attempt = 0; side <= kLargestAtlas; ++attempt, side *= 2) {
    auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
    atlas->coverage_.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
    stbtt_pack_context context;
    if (!stbtt_PackBegin(&context, atlas->coverage_.data(), side, side, 0, kGlyphPadding,
                         nullptr)) {
      return nullptr;
    }
    ranges.clear();
    std::size_t next = 0;
    for (const CharacterRange& range : kCharacterRanges) {
      stbtt_pack_range packRange{};
      packRange.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
      packRange.first_unicode_codepoint_in_range = static_cast<int>(range.first);
      packRange.num_chars = range.count;
      packRange.chardata_for_range = packed.data() + next;
      ranges.push_back(packRange);
      atlas->ranges_.push_back({range.first, range.count, next});
      next += static_cast<std::size_t>(range.count);
    }
    int fitted = stbtt_PackFontRanges(&context, font.bytes().data(), 0, ranges.data(),
                                      static_cast<int>(ranges.size()));
    stbtt_PackEnd(&context);
    if (!fitted) {
      continue;
    }
    atlas->pixelSize_ = pixelSize;
    atlas->width_ = side;
    atlas->height_ = side;
    float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    atlas->ascent_ = static_cast<float>(ascent) * scale;
    atlas->descent_ = static_cast<float>(descent) * scale;
    atlas->lineGap_ = static_cast<float>(lineGap) * scale;
    const float inverse = 1.0f / static_cast<float>(side);
    atlas->glyphs_.reserve(packed.size());
    for (const stbtt_packedchar& c : packed) {
      GlyphQuad quad;
      quad.left = c.xoff;
      quad.right = c.xoff2;
      quad.top = -c.yoff;
      quad.bottom = -c.yoff2;
      quad.u0 = static_cast<float>(c.x0) * inverse;
      quad.v0 = static_cast<float>(c.y0) * inverse;
      quad.u1 = static_cast<float>(c.x1) * inverse;
      quad.v1 = static_cast<float>(c.y1) * inverse;
      quad.advance = c.xadvance;
      atlas->glyphs_.push_back(quad);
    }
    return atlas;
  }
  Log::error("Texts of " + std::to_string(pixelSize) + " pixels do not fit a glyph atlas");
  return nullptr;
}

bool FontAtlas::glyph(char32_t character, GlyphQuad& quad) const {
  for (const Range& range : ranges_) {
    if (character >= range.first && character < range.first + static_cast<char32_t>(range.count)) {
      quad = glyphs_[range.firstGlyph + (character - range.first)];
      return true;
    }
  }
  return false;
}

}  // namespace platform

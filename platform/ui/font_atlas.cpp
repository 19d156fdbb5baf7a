/*
 * Loads a font file and renders a fixed set of characters into one square coverage picture with
 * stb_truetype. FontFile::open maps or copies the bytes, checks the table directory and only then
 * lets stb parse them. FontAtlas::bake packs the glyphs, doubling the side until they fit, and
 * stores metrics, quads and ranges in the atlas. FontAtlas::glyph then finds a character through
 * those ranges. The ranges and the quads are filled in the same order, which is what makes the
 * lookup by index work.
 */
#include "platform/ui/font_atlas.h"

#include <fcntl.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#if !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"

namespace platform {
namespace {

// A run of consecutive code points, from `first` to `first + count - 1`.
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
// The side doubles from the smallest, so keep this a power of two times that value; otherwise the
// last size tried falls short of it.
constexpr int kLargestAtlas = 4096;
constexpr int kGlyphPadding = 1;

// The table directory of a TrueType or OpenType file: its header, then a record for each table.
constexpr std::size_t kDirectoryHeaderBytes = 12;
constexpr std::size_t kTableRecordBytes = 16;
// The table count is a 16-bit big-endian number, unlike the 32-bit offset and length in each
// record.
constexpr std::size_t kTableCountAt = 4;
constexpr std::size_t kTableOffsetInRecord = 8;
constexpr std::size_t kTableLengthInRecord = 12;
// What a single font's file starts with: TrueType outlines (two spellings) or CFF ones.
constexpr std::uint32_t kTrueTypeVersion = 0x00010000;
constexpr std::uint32_t kAppleTrueType = 0x74727565;    // "true"
constexpr std::uint32_t kOpenTypeWithCff = 0x4F54544F;  // "OTTO"

std::uint32_t bigEndian32(const unsigned char* at) {
  // Each byte is widened before shifting; a byte of 0x80 or more promoted to a signed int would
  // not fit after a shift by 24.
  return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
         static_cast<std::uint32_t>(at[2]) << 8 | at[3];
}

// stb_truetype trusts the file: it reads wherever its tables say. A file whose directory or
// tables do not lie within it would be read past its end, so it is refused first.
bool tablesLieWithin(const unsigned char* bytes, std::size_t size) {
  // Must come first, since the version and the table count are read from the header below.
  if (size < kDirectoryHeaderBytes) {
    return false;
  }
  const std::uint32_t version = bigEndian32(bytes);
  if (version != kTrueTypeVersion && version != kAppleTrueType && version != kOpenTypeWithCff) {
    return false;
  }
  const std::size_t tables =
      static_cast<std::size_t>(bytes[kTableCountAt]) << 8 | bytes[kTableCountAt + 1];
  // The whole directory must fit before the loop reads its records: 10 tables need 12 + 160 = 172
  // bytes.
  if (kDirectoryHeaderBytes + tables * kTableRecordBytes > size) {
    return false;
  }
  for (std::size_t table = 0; table < tables; ++table) {
    const unsigned char* record = bytes + kDirectoryHeaderBytes + table * kTableRecordBytes;
    // Added in 64 bits because the sum can pass 32: offset 0xFFFFFFF0 with length 0x20 would wrap
    // to 0x10 and seem to fit.
    const std::uint64_t end = std::uint64_t{bigEndian32(record + kTableOffsetInRecord)} +
                              bigEndian32(record + kTableLengthInRecord);
    if (end > size) {
      return false;
    }
  }
  return true;
}

}  // namespace

// stb's parsed font keeps a pointer into the file's bytes, so it is usable only while the FontFile
// that owns them lives.
struct FontFile::Info {
  stbtt_fontinfo font;
};

FontFile::~FontFile() {
#if !defined(__EMSCRIPTEN__)
  // A size above zero marks bytes that came from mmap. Otherwise they belong to copy_, which frees
  // itself.
  if (mappedSize_ > 0) {
    munmap(const_cast<unsigned char*>(bytes_), mappedSize_);
  }
#endif
}

std::unique_ptr<FontFile> FontFile::open(const std::filesystem::path& file) {
  std::unique_ptr<FontFile> font(new FontFile());
#if !defined(__EMSCRIPTEN__)
  // The leading colons pick the system call; a plain `open` would find this class's own method.
  const int descriptor = ::open(file.c_str(), O_RDONLY);
  struct stat status {};
  if (descriptor >= 0 && fstat(descriptor, &status) == 0 && status.st_size > 0) {
    void* mapped = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE,
                        descriptor, 0);
    if (mapped != MAP_FAILED) {
      font->bytes_ = static_cast<const unsigned char*>(mapped);
      font->mappedSize_ = static_cast<std::size_t>(status.st_size);
    }
  }
  // A mapping outlives its descriptor, so the descriptor is closed whether or not mapping worked.
  if (descriptor >= 0) {
    ::close(descriptor);
  }
#endif
  // Reads the file into memory where there is no mapping, whether because it failed or because the
  // platform build leaves it out. A missing or empty file leaves bytes_ null.
  if (!font->bytes_) {
    std::ifstream in(file, std::ios::binary);
    font->copy_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font->bytes_ = font->copy_.empty() ? nullptr : font->copy_.data();
  }
  const std::size_t size = font->mappedSize_ > 0 ? font->mappedSize_ : font->copy_.size();
  font->info_ = std::make_unique<Info>();
  // The order matters: the null test guards the table check, and the table check guards stb's own
  // reading.
  if (!font->bytes_ || !tablesLieWithin(font->bytes_, size) ||
      !stbtt_InitFont(&font->info_->font, font->bytes_,
                      stbtt_GetFontOffsetForIndex(font->bytes_, 0))) {
    Log::error("The font " + file.string() + " cannot be read; texts are not drawn");
    return nullptr;
  }
  return font;
}

// Returns null, after an error line, when the glyphs do not fit even the largest atlas.
std::unique_ptr<FontAtlas> FontAtlas::bake(const FontFile& font, int pixelSize) {
  const stbtt_fontinfo& info = font.info().font;
  int glyphCount = 0;
  for (const CharacterRange& range : kCharacterRanges) {
    glyphCount += range.count;
  }
  // Start from a square that holds every glyph's em box, grow until they fit.
  int side = kSmallestAtlas;
  // The ranges hold 209 glyphs. At 32 pixels each takes 34 by 34 with padding, 241604 in all, so
  // the search starts at 512 (262144) rather than 256 (65536).
  const long area = static_cast<long>(glyphCount) * (pixelSize + 2 * kGlyphPadding) *
                    (pixelSize + 2 * kGlyphPadding);
  while (static_cast<long>(side) * side < area && side < kLargestAtlas) {
    side *= 2;
  }
  std::vector<stbtt_packedchar> packed(static_cast<std::size_t>(glyphCount));
  std::vector<stbtt_pack_range> ranges;
  for (int attempt = 0; side <= kLargestAtlas; ++attempt, side *= 2) {
    // Each attempt gets a new atlas, so neither ranges nor pixels of a failed one remain.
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
      // The macro makes stb read the size as that of the em square, matching the em scale used for
      // the metrics below; a plain number would mean the height from ascent to descent.
      packRange.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
      packRange.first_unicode_codepoint_in_range = static_cast<int>(range.first);
      packRange.num_chars = range.count;
      // Each range writes to its own stretch of `packed`: the first starts at 0, the second at 95,
      // the third at 191.
      packRange.chardata_for_range = packed.data() + next;
      ranges.push_back(packRange);
      atlas->ranges_.push_back({range.first, range.count, next});
      next += static_cast<std::size_t>(range.count);
    }
    int fitted = stbtt_PackFontRanges(&context, font.bytes(), 0, ranges.data(),
                                      static_cast<int>(ranges.size()));
    stbtt_PackEnd(&context);
    // Zero means at least one glyph found no room; `continue` still doubles the side.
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
      // stb measures y downwards from the baseline and the quad upwards: offsets of -20 and 4
      // become a top of 20 and a bottom of -4.
      quad.top = -c.yoff;
      quad.bottom = -c.yoff2;
      // Texture coordinates are fractions of the side, so pixel 128 of 512 becomes 0.25; v0
      // belongs to the top edge.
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
      // U+2019 lies one past U+2018, whose range starts at glyph 193, so it reads glyph 194.
      quad = glyphs_[range.firstGlyph + (character - range.first)];
      return true;
    }
  }
  // `quad` is left untouched for a character outside the ranges.
  return false;
}

}  // namespace platform

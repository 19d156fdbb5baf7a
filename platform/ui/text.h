/*
 * Holds the words, size, alignment and weight of a text as plain values; the setters here only
 * store them, and describeFields hands the same members to a visitor.
 */
#pragma once

// A line or block of text on a canvas, in the game's bold-capable sans font.

#include <string>

#include "platform/ui/graphic.h"

namespace platform {

// Text::describeFields lists names in this same order, so a value added or moved here needs the
// same change there.
enum class TextAnchor {
  upperLeft,
  upperCenter,
  upperRight,
  middleLeft,
  middleCenter,
  middleRight,
  lowerLeft,
  lowerCenter,
  lowerRight,
};

class Text final : public Graphic {
 public:
  static inline constexpr int kDefaultFontSize = 14;

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  int fontSize() const { return fontSize_; }
  // Stored as given, with no lower or upper limit.
  void setFontSize(int size) { fontSize_ = size; }
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor alignment) { alignment_ = alignment; }
  bool bold() const { return bold_; }
  void setBold(bool bold) { bold_ = bold; }

  void describeFields(FieldVisitor& fields) override;

 private:
  std::string text_;
  int fontSize_ = kDefaultFontSize;
  TextAnchor alignment_ = TextAnchor::upperLeft;
  bool bold_ = false;
};

}  // namespace platform

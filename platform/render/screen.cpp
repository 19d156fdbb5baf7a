/*
 * Keeps one screen size and DPI scale for the whole process. setSize raises each dimension to at
 * least 1 and replaces a scale that is not positive with 1, so dividing by them is possible.
 */
#include "platform/render/screen.h"

#include <algorithm>

namespace platform {
namespace {

struct ScreenSize {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  float dpiScale = 1.0f;
};

ScreenSize& screenSize() {
  static ScreenSize size;
  return size;
}

}  // namespace

int Screen::width() {
  return screenSize().width;
}

int Screen::height() {
  return screenSize().height;
}

float Screen::dpiScale() {
  return screenSize().dpiScale;
}

void Screen::setSize(int width, int height, float dpiScale) {
  screenSize() = {std::max(width, 1), std::max(height, 1), dpiScale > 0 ? dpiScale : 1.0f};
}

}  // namespace platform

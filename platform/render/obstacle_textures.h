#pragma once

// The faces of a course's obstacles, drawn in code: the bands of a barrier's arm, the warning
// stripes of a block that rises from the floor, the boards of a raised plank. Each is painted
// the first time its pixels are wanted.

#include <memory>

#include "platform/render/texture.h"

namespace platform {

// Red and white bands across the texture's width, one pair a repeat.
std::shared_ptr<Texture> makeBarrierBandsTexture(int width = 64, int height = 8);
// Yellow and black stripes at 45 degrees, one pair a repeat; tiles both ways.
std::shared_ptr<Texture> makeWarningStripesTexture(int size = 64);
// Near-white boards running along the texture's height with dark seams between them and a
// grain along each; a Paint colour gives the wood its tone. Eight boards across.
std::shared_ptr<Texture> makePlanksTexture(int width = 256, int height = 256);

}  // namespace platform

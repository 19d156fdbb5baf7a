#pragma once

// Car-park surfaces drawn in code. Each is the same every run (fixed seeds) and tiles without
// a seam where it repeats; it is painted the first time its pixels are wanted.

#include <memory>

#include "platform/render/texture.h"

namespace platform {

// Grey asphalt with fine grit and faint patches.
std::shared_ptr<Texture> makeAsphaltTexture(int size = 256);
// One painted stripe running along the texture's height, slightly worn; clear beside it.
std::shared_ptr<Texture> makePaintedLineTexture(int width = 32, int height = 256);
// A parking bay seen from above: a bright frame round a lightly tinted floor; clear outside.
std::shared_ptr<Texture> makeParkingSpotTexture(int width = 256, int height = 512);

}  // namespace platform

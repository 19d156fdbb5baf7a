#pragma once

// Inside the platform only: the smaller levels of a texture, made on the processor. A software
// rasteriser makes them by drawing, and compiles a shader for each texture it does that for:
// most of the time to the first picture went there.

#include <cstdint>
#include <vector>

namespace platform {

// The next level of an RGBA image, max(1, size / 2) each way: every texel is the rounded mean of
// the 2×2 texels it covers (of the 1×2 or 2×1 along an edge one texel wide). A last odd row or
// column is left out, as halving by two leaves it out of the smaller size.
void halveRgba(const std::uint8_t* pixels, int width, int height,
               std::vector<std::uint8_t>& smaller);

// Uploads an RGBA image into the bound 2D texture with every smaller level down to 1×1.
void uploadRgbaWithMipLevels(int width, int height, const std::uint8_t* pixels);

}  // namespace platform

#pragma once

// What stands round a car park, drawn in code: house fronts with windows, trees, wire fencing
// and the ripples of water. Each is the same every run and is painted the first time its pixels
// are wanted, so a headless run paints none.

#include <memory>

#include "platform/render/texture.h"

namespace platform {

// Near-white walls (a vertex colour tints them) with a grid of windows, `kFacadeBays` bays across
// and as many floors up; the picture tiles both ways.
inline constexpr int kFacadeBays = 4;
std::shared_ptr<Texture> makeFacadeTexture(int size = 256);
// A broad-leaved tree seen from the side, clear round it, for a cut-out billboard: trunk at the
// bottom middle, crown above.
std::shared_ptr<Texture> makeTreeTexture(int width = 128, int height = 256);
// Diamond wire mesh, clear between the wires; one diamond across the texture, so it tiles.
std::shared_ptr<Texture> makeWireFenceTexture(int size = 32);
// Ripples as a normal map of a level surface: red and green carry the slope across and along
// (0.5 flat), blue is 1. Tiles both ways.
std::shared_ptr<Texture> makeWaterNormalTexture(int size = 128);

}  // namespace platform

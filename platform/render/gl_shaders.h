#pragma once

// Private to the renderer: the GLSL ES 3.00 sources of its programs.

namespace platform::shaders {

// Lit and unlit surfaces: the sun with its shadow map, sky and ground ambient light, a few
// point lights, haze.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
// Depth only, from the sun's point of view.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// A full-screen triangle: the sky gradient with the sun's disk, and image copies.
extern const char* const kFullScreenVertex;
extern const char* const kSkyFragment;
extern const char* const kCopyFragment;

inline constexpr int kMaxPointLights = 8;

}  // namespace platform::shaders

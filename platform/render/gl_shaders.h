#pragma once

// Private to the renderer: the GLSL ES 3.00 sources of its programs.

namespace platform::shaders {

// Lit and unlit surfaces: the sun with its shadow map, sky and ground ambient light, a few
// point lights, haze. The fragment stage is built in variants, each with only the parts a
// surface uses (#define UNLIT, SHADOWS, POINT_LIGHTS, SPECULAR, CUTOUT, WATER, VERTEX_LIT;
// SOFT_SHADOW_EDGES where a GPU draws): a software rasteriser runs both sides of every branch,
// so a part switched off by a uniform would still be paid for. VERTEX_LIT also changes the
// vertex stage, so both stages are built per variant.
extern const char* const kSurfaceVertexBody;
extern const char* const kSurfaceFragmentBody;
// Depth only, from the sun's point of view.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The sky gradient with the sun's disk, on the far plane behind everything drawn.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The sky from a panorama texture in place of the gradient.
extern const char* const kSkyDomeVertex;
extern const char* const kSkyPanoramaFragment;
// A full-screen triangle copying an image.
extern const char* const kFullScreenVertex;
extern const char* const kCopyFragment;
// The scene's own picture with its outlines smoothed, for a screen without multisampling.
extern const char* const kEdgeSmoothingFragment;

inline constexpr int kMaxPointLights = 8;

}  // namespace platform::shaders

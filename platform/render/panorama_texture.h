#pragma once

// Sky panoramas: equirectangular pictures of the whole sphere round the viewer, stored as
// Radiance .hdr files under assets/textures/ and loaded by name as textures ("CitySky").
// The light is tone mapped into 8 bits as it loads, so the sky shows it as it is.

#include <filesystem>
#include <memory>

#include "platform/render/texture.h"

namespace platform {

inline constexpr const char* kTextureFolder = "textures";
inline constexpr const char* kPanoramaExtension = ".hdr";

// Null, with a log line naming the file, when it cannot be read.
std::shared_ptr<Texture> loadPanorama(const std::filesystem::path& file);

// Makes texture names resolve to the panoramas under the asset root.
void registerPanoramaLoader();

}  // namespace platform

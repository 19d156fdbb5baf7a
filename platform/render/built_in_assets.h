#pragma once

// The meshes, textures and materials made in code, registered as named assets so scene files
// can name them: a mesh renderer's "mesh": "RoundedBox", "material": "Asphalt".

#include <string_view>

namespace platform {

namespace built_in {
inline constexpr std::string_view kBoxMesh = "Box";
inline constexpr std::string_view kRoundedBoxMesh = "RoundedBox";
inline constexpr std::string_view kCylinderMesh = "Cylinder";
inline constexpr std::string_view kConeMesh = "Cone";
inline constexpr std::string_view kWheelMesh = "Wheel";
inline constexpr std::string_view kPlaneMesh = "Plane";
inline constexpr std::string_view kQuadMesh = "Quad";

inline constexpr std::string_view kAsphaltTexture = "Asphalt";
inline constexpr std::string_view kPaintedLineTexture = "PaintedLine";
inline constexpr std::string_view kParkingSpotTexture = "ParkingSpot";

// Lit, white: for meshes that carry their own vertex colours (the wheel).
inline constexpr std::string_view kDefaultMaterial = "Default";
inline constexpr std::string_view kAsphaltMaterial = "Asphalt";
inline constexpr std::string_view kPaintedLineMaterial = "PaintedLine";
inline constexpr std::string_view kParkingSpotMaterial = "ParkingSpot";
// Shows its texture as it is: full-screen copies, glowing signs.
inline constexpr std::string_view kUnlitMaterial = "Unlit";
}  // namespace built_in

// Registers every built-in asset once; later calls do nothing.
void registerBuiltInRenderAssets();

}  // namespace platform

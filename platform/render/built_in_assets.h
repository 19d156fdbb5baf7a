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
inline constexpr std::string_view kGroundDetailTexture = "GroundDetail";
inline constexpr std::string_view kConcreteTexture = "Concrete";
inline constexpr std::string_view kContactShadowTexture = "ContactShadow";
inline constexpr std::string_view kFacadeTexture = "Facade";
inline constexpr std::string_view kTreeTexture = "Tree";
inline constexpr std::string_view kWireFenceTexture = "WireFence";
inline constexpr std::string_view kWaterNormalTexture = "WaterNormal";

// Lit, white: for meshes that carry their own vertex colours (the wheel).
inline constexpr std::string_view kDefaultMaterial = "Default";
inline constexpr std::string_view kAsphaltMaterial = "Asphalt";
inline constexpr std::string_view kPaintedLineMaterial = "PaintedLine";
inline constexpr std::string_view kParkingSpotMaterial = "ParkingSpot";
// Floors painted a colour (grass, dirt, water) with a grain over them.
inline constexpr std::string_view kGroundMaterial = "Ground";
inline constexpr std::string_view kConcreteMaterial = "Concrete";
// The ground round a course, seen far off: the grain of "Ground" with its smaller pictures made,
// so the distance reads it as cheaply as the foreground. A vertex colour paints it.
inline constexpr std::string_view kVergeMaterial = "Verge";
// A soft dark patch under a car, on a plane just above the floor.
inline constexpr std::string_view kContactShadowMaterial = "ContactShadow";
// House fronts with windows; a vertex colour tints the walls. One bay of the texture is a
// window a storey high.
inline constexpr std::string_view kFacadeMaterial = "Facade";
// Cut-out billboards of trees and panels of wire fencing.
inline constexpr std::string_view kTreeMaterial = "Tree";
inline constexpr std::string_view kWireFenceMaterial = "WireFence";
// Rippling water that drifts; a Paint colour gives its tint.
inline constexpr std::string_view kWaterMaterial = "Water";
// A barrier's arm in red and white bands, half a metre each on a 4 m arm.
inline constexpr std::string_view kBarrierArmMaterial = "BarrierArm";
// Yellow and black warning stripes.
inline constexpr std::string_view kWarningStripesMaterial = "WarningStripes";
// Wooden boards along a plank; a Paint colour gives the wood its tone.
inline constexpr std::string_view kPlanksMaterial = "Planks";
// The glowing glass of a street lamp.
inline constexpr std::string_view kLampGlassMaterial = "LampGlass";
// Shows its texture as it is: full-screen copies, glowing signs.
inline constexpr std::string_view kUnlitMaterial = "Unlit";
}  // namespace built_in

// Registers every built-in asset once; later calls do nothing.
void registerBuiltInRenderAssets();

}  // namespace platform

#pragma once

// The bodies of the cars, drawn in code from their measurements: each driven car's own shape
// and three everyday shapes for the cars parked round the courses. Each body is three meshes
// named after it: "<name>Body" (painted), "<name>Glass" and "<name>Trim".

#include <array>
#include <string_view>

namespace game::car_bodies {

inline constexpr std::string_view kVantor = "Vantor";
inline constexpr std::string_view kJeep = "Jeep";
inline constexpr std::string_view kMustang = "Mustang";
inline constexpr std::string_view kParkedSaloon = "ParkedSaloon";
inline constexpr std::string_view kParkedHatchback = "ParkedHatchback";
inline constexpr std::string_view kParkedEstate = "ParkedEstate";

inline constexpr std::array<std::string_view, 6> kAll = {
    kVantor, kJeep, kMustang, kParkedSaloon, kParkedHatchback, kParkedEstate};

inline constexpr std::string_view kBodySuffix = "Body";
inline constexpr std::string_view kGlassSuffix = "Glass";
inline constexpr std::string_view kTrimSuffix = "Trim";

// Adds every body's meshes to the asset library (once).
void registerCarBodies();

}  // namespace game::car_bodies

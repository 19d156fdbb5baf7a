#pragma once

// The three cars of the garage and the menu: each car's name is the tag of its objects and
// the text stored in "CurrentCar".

#include <string_view>

namespace game::garage_cars {

inline constexpr std::string_view kVantor = "Vantor";
inline constexpr std::string_view kJeep = "Jeep";
inline constexpr std::string_view kMustang = "Mustang";

inline bool isCar(std::string_view name) {
  return name == kVantor || name == kJeep || name == kMustang;
}

}  // namespace game::garage_cars

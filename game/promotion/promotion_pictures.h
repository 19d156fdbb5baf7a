#pragma once

// The pictures of the other games our promotions offer, painted in code (no image files):
// each is a small scene of its course with a car in it. Posters are twice as wide as tall,
// for the menu's promotion and the gameplay offer; icons are square, for the icon button.

#include <array>
#include <string_view>

namespace game::promotion_pictures {

inline constexpr std::string_view kHarbourPoster = "promo_harbour";
inline constexpr std::string_view kDesertPoster = "promo_desert_run";
inline constexpr std::string_view kNightCityPoster = "promo_night_city";
inline constexpr std::string_view kSnowboundPoster = "promo_snowbound";
inline constexpr std::string_view kHarbourIcon = "promo_icon_harbour";
inline constexpr std::string_view kDesertIcon = "promo_icon_desert_run";
inline constexpr std::string_view kNightCityIcon = "promo_icon_night_city";
inline constexpr std::string_view kSnowboundIcon = "promo_icon_snowbound";

// Adds every picture to the asset library (once); their pixels are painted when first drawn.
void registerPromotionPictures();

}  // namespace game::promotion_pictures

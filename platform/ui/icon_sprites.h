#pragma once

// The game's icons and backgrounds, drawn by our code as distance fields (sharp at any size,
// shown in the image's colour). Registered as pictures under these names, so scene files name
// them like any other picture ("sprite": "icon_steering_wheel").
//
// Icons fill a square picture with a little margin. The gear slot is twice as tall as wide;
// the bar four times as wide as tall; the locked tile has a level tile's shape (5 by 4); the
// sensor steps are four times as tall as wide; the panel
// and the banner are meant for sliced images (their borders keep 24 and 40 canvas units however
// large the image is).

#include <string_view>

namespace platform {

namespace icon {
inline constexpr std::string_view kSteeringWheel = "icon_steering_wheel";
inline constexpr std::string_view kAcceleratorPedal = "icon_accelerator_pedal";
inline constexpr std::string_view kBrakePedal = "icon_brake_pedal";
inline constexpr std::string_view kArrowLeft = "icon_arrow_left";
inline constexpr std::string_view kArrowRight = "icon_arrow_right";
inline constexpr std::string_view kStar = "icon_star";
inline constexpr std::string_view kGearSlot = "icon_gear_slot";
inline constexpr std::string_view kGearKnob = "icon_gear_knob";
inline constexpr std::string_view kPause = "icon_pause";
inline constexpr std::string_view kPlay = "icon_play";
inline constexpr std::string_view kCamera = "icon_camera";
inline constexpr std::string_view kCameraReset = "icon_camera_reset";
inline constexpr std::string_view kRestart = "icon_restart";
inline constexpr std::string_view kReverse = "icon_reverse";
inline constexpr std::string_view kReverseArrow = "icon_reverse_arrow";
inline constexpr std::string_view kClose = "icon_close";
inline constexpr std::string_view kCaution = "icon_caution";
inline constexpr std::string_view kTilt = "icon_tilt";
inline constexpr std::string_view kHome = "icon_home";
inline constexpr std::string_view kNext = "icon_next";
inline constexpr std::string_view kClock = "icon_clock";
inline constexpr std::string_view kCircle = "icon_circle";
inline constexpr std::string_view kLock = "icon_lock";
inline constexpr std::string_view kStarOutline = "icon_star_outline";
inline constexpr std::string_view kLockedTile = "tile_locked";
inline constexpr std::string_view kSteeringButtons = "icon_steering_buttons";
inline constexpr std::string_view kSensorSteps = "icon_sensor_steps";
inline constexpr std::string_view kCarFromAbove = "icon_car_from_above";
inline constexpr std::string_view kSettings = "icon_settings";
inline constexpr std::string_view kBar = "bar_rounded";
inline constexpr std::string_view kPanel = "panel_rounded";
inline constexpr std::string_view kBanner = "banner";
}  // namespace icon

// Adds every icon to the asset library (once); their pixels are made when first drawn.
void registerIconSprites();

}  // namespace platform

#pragma once

// The names of the progress keys. Every key the game reads or writes is listed here; the three
// level numberings each have their own key:
//   "LevelNumber"            zero-based index 0..44 of the chosen level
//   "LEVEL01" … "LEVEL44"    1 once the level with that two-digit number is completed
//   "StarsOfLevelNo1" …      best star rating of a level, number without a leading zero

#include <string>
#include <string_view>

namespace game {

// Key names used instead of literals by the garage, the star display and the promotion picture.
class CustomPlayerPrefs {
 public:
  static std::string_view CurrectCar() { return "CurrentCar"; }
  static std::string_view PlayerStarAmount() { return "PlayerStarAmount"; }
  static std::string_view StarsOfLevelNo() { return "StarsOfLevelNo"; }
  static std::string_view JeepBuyPref() { return "JeepBuyPref"; }
  static std::string_view MustangBuyPref() { return "MustangBuyPref"; }
  static std::string_view CentralAdPref() { return "CentralAdPref"; }
};

namespace keys {

inline constexpr std::string_view kLevelNumber = "LevelNumber";
inline constexpr std::string_view kController = "Controller";
inline constexpr std::string_view kTutorial = "Tutorial";
inline constexpr std::string_view kTutorial1 = "Tutorial1";
inline constexpr std::string_view kTutorial2 = "Tutorial2";
inline constexpr std::string_view kFallTutorial = "FallTutorial";
inline constexpr std::string_view kCoins = "tc";
inline constexpr std::string_view kTotalSpin = "totalSpin";
inline constexpr std::string_view kCurrentUnlockedSling = "currentUnlockedsling";
inline constexpr std::string_view kGameOpenCounter = "gameOpenCounter";
inline constexpr std::string_view kIsAppRated = "isAppRated";
inline constexpr std::string_view kRemindRating = "remindRating";
// "CurrentCar" reads this when absent.
inline constexpr std::string_view kNoCar = "None";

inline constexpr std::string_view kCompletionPrefix = "LEVEL";
// Completion keys exist for levels 1..44: finishing the last level unlocks nothing.
inline constexpr int kFirstLevelWithCompletionKey = 1;
inline constexpr int kLastLevelWithCompletionKey = 44;

// "LEVEL" + the one-based level number as two digits: level 3 is "LEVEL03".
std::string completionKey(int levelNumber);
// "StarsOfLevelNo" + the one-based level number as written in `LevelBeingPlayed` ("1" … "45").
std::string starKey(std::string_view levelBeingPlayed);
std::string starKey(int levelNumber);

}  // namespace keys

}  // namespace game

#pragma once

// One of the game's 45 levels, and the names each part of the game knows it by: the number
// the player sees (1 … 45), the index stored under "LevelNumber" (0 … 44), the layout object
// of the gameplay scene ("Level7"), the number the registry writes ("7"), the completion key
// that opens the next level ("LEVEL07", none for the last) and the star key ("StarsOfLevelNo7").

#include <optional>
#include <string>
#include <string_view>

namespace game {

class Level {
 public:
  static constexpr int kCount = 45;
  static constexpr int kFirstNumber = 1;
  static constexpr int kLastNumber = kCount;
  static constexpr std::string_view kLayoutPrefix = "Level";

  // Empty when no level has that number or index.
  static std::optional<Level> numbered(int number);
  static std::optional<Level> atIndex(int index);
  // The registry's text: a whole number of a level, written without a leading zero.
  static std::optional<Level> written(std::string_view text);

  int number() const { return number_; }
  int index() const { return number_ - kFirstNumber; }
  bool isFirst() const { return number_ == kFirstNumber; }
  bool isLast() const { return number_ == kLastNumber; }
  // The level whose completion opens this one; none for the first.
  std::optional<Level> previous() const { return numbered(number_ - 1); }

  std::string text() const { return std::to_string(number_); }
  std::string layoutName() const { return std::string(kLayoutPrefix) + text(); }
  // Finishing the last level unlocks nothing, so it has no completion key.
  std::optional<std::string> completionKey() const;
  std::string starKey() const;

  bool operator==(const Level&) const = default;

 private:
  explicit Level(int number) : number_(number) {}

  int number_;
};

}  // namespace game

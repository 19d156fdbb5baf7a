#pragma once

#include <vector>

namespace game {

class FindMinListVal {
 public:
  // The smallest element: the first one, replaced only by strictly smaller ones; 0 when empty.
  static float GetMinValueFloat(const std::vector<float>& myList);
};

}  // namespace game

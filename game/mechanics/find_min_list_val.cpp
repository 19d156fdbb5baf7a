/*
 * Scans a list once for its smallest float.
 */
#include "game/mechanics/find_min_list_val.h"

namespace game {

float FindMinListVal::GetMinValueFloat(const std::vector<float>& myList) {
  if (myList.empty()) {
    // Callers cannot tell this from a true minimum of 0.
    return 0;
  }
  float smallest = myList.front();
  for (float value : myList) {
    if (value < smallest) {
      smallest = value;
    }
  }
  return smallest;
}

}  // namespace game

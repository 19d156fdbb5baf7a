#pragma once

// Whether the device can reach any network. On a desktop a network counts as reachable when
// an interface other than the loopback is up with an address; tests decide the answer.

#include <optional>

namespace platform {

class Network {
 public:
  static bool isReachable();
  // Replaces the system's answer until cleared with std::nullopt.
  static void setReachableOverride(std::optional<bool> reachable);
};

}  // namespace platform

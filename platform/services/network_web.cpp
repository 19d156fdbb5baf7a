#include <emscripten/emscripten.h>

#include "platform/services/network.h"

// In a browser, whether the device is online is the browser's own answer.

namespace platform {
namespace {

std::optional<bool>& reachableOverride() {
  static std::optional<bool> value;
  return value;
}

EM_JS(int, browserIsOnline, (), { return navigator.onLine ? 1 : 0; });

}  // namespace

bool Network::isReachable() {
  if (reachableOverride()) {
    return *reachableOverride();
  }
  return browserIsOnline() != 0;
}

void Network::setReachableOverride(std::optional<bool> reachable) {
  reachableOverride() = reachable;
}

}  // namespace platform

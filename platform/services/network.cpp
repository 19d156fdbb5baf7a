/*
 * Answers from the override when one is set, otherwise from a fresh scan of the system's network
 * interfaces on each call.
 */
#include "platform/services/network.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace platform {
namespace {

std::optional<bool>& reachableOverride() {
  static std::optional<bool> value;
  return value;
}

bool anyInterfaceUp() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) {
    return false;
  }
  bool found = false;
  for (ifaddrs* entry = interfaces; entry && !found; entry = entry->ifa_next) {
    unsigned flags = entry->ifa_flags;
    // An entry may carry no address, and a machine with only its loopback up must give false, so
    // one entry has to pass all four tests.
    found = entry->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(interfaces);
  return found;
}

}  // namespace

bool Network::isReachable() {
  if (reachableOverride()) {
    return *reachableOverride();
  }
  return anyInterfaceUp();
}

void Network::setReachableOverride(std::optional<bool> reachable) {
  reachableOverride() = reachable;
}

}  // namespace platform

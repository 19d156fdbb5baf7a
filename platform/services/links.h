#pragma once

// Opening links in the system's browser or store, and asking which other applications are
// installed.

#include <functional>
#include <string>
#include <vector>

namespace platform {

class Links {
 public:
  // Opens a web, store or mail link with the desktop's opener. Only http, https, mailto and
  // market links are opened; anything else is refused with a log line, so a configured text
  // can never run a program. Headless runs only record the link.
  static bool open(const std::string& link);
  static void setHeadless(bool headless);
  // Links asked for since the last reset, for tests and headless runs.
  static const std::vector<std::string>& opened();
  static void reset();
};

class InstalledPackages {
 public:
  // True when the application with this package identifier is installed. Desktop systems have
  // no package identifiers of that kind: nothing counts as installed unless a test says so.
  static bool isInstalled(const std::string& packageId);
  static void setQuery(std::function<bool(const std::string&)> query);
};

}  // namespace platform

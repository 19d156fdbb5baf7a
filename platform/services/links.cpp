#include "platform/services/links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <string_view>

#include "platform/core/log.h"

extern char** environ;

namespace platform {
namespace {

constexpr std::array<std::string_view, 4> kOpenableSchemes = {"http://", "https://",
                                                              "mailto:", "market://"};

struct LinkState {
  bool headless = false;
  std::vector<std::string> opened;
  std::function<bool(const std::string&)> installedQuery;
  std::vector<pid_t> openers;
};

LinkState& state() {
  static LinkState instance;
  return instance;
}

bool hasOpenableScheme(const std::string& link) {
  for (std::string_view scheme : kOpenableSchemes) {
    if (link.size() > scheme.size() && link.compare(0, scheme.size(), scheme) == 0) {
      return true;
    }
  }
  return false;
}

bool hasControlCharacters(const std::string& link) {
  for (unsigned char c : link) {
    if (c < 0x20 || c == 0x7f) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool Links::open(const std::string& link) {
  if (!hasOpenableScheme(link) || hasControlCharacters(link)) {
    Log::warning("links: not opening '" + link + "': only web, mail and store links open");
    return false;
  }
  LinkState& s = state();
  s.opened.push_back(link);
  Log::info("links: opening " + link);
  if (s.headless) {
    return true;
  }
  // The link is one argument of the opener, never shell text.
  std::string opener = "xdg-open";
  char* argv[] = {opener.data(), const_cast<char*>(link.c_str()), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, opener.c_str(), nullptr, nullptr, argv, environ) != 0) {
    Log::warning("links: no opener for " + link);
    return false;
  }
  // The game never waits on the opener (a browser may take a while); finished openers are
  // reaped at the next call so none is left behind for long.
  s.openers.push_back(child);
  std::erase_if(s.openers, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
  return true;
}

void Links::setHeadless(bool headless) {
  state().headless = headless;
}
const std::vector<std::string>& Links::opened() {
  return state().opened;
}
void Links::reset() {
  state().opened.clear();
}

bool InstalledPackages::isInstalled(const std::string& packageId) {
  const auto& query = state().installedQuery;
  return query ? query(packageId) : false;
}

void InstalledPackages::setQuery(std::function<bool(const std::string&)> query) {
  state().installedQuery = std::move(query);
}

}  // namespace platform

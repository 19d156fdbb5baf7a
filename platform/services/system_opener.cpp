#include "platform/services/system_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

extern char** environ;

namespace platform {
namespace {

constexpr const char* kOpener = "xdg-open";

std::vector<pid_t>& runningOpeners() {
  static std::vector<pid_t> openers;
  return openers;
}

}  // namespace

bool openWithSystem(const std::string& link) {
  // The link is one argument of the opener, never shell text.
  std::string opener = kOpener;
  char* argv[] = {opener.data(), const_cast<char*>(link.c_str()), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, opener.c_str(), nullptr, nullptr, argv, environ) != 0) {
    return false;
  }
  // The game never waits on the opener (a browser may take a while); finished openers are
  // reaped at the next call so none is left behind for long.
  std::vector<pid_t>& openers = runningOpeners();
  openers.push_back(child);
  std::erase_if(openers, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
  return true;
}

}  // namespace platform

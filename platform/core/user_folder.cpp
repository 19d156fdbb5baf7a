/*
 * Builds the path from environment variables alone, without checking that the folder exists or
 * creating it.
 */
#include "platform/core/user_folder.h"

#include <cstdlib>

namespace platform {

std::filesystem::path userFolder(const char* variable, const char* belowHome,
                                 std::string_view applicationName) {
  const char* chosen = std::getenv(variable);
  // An empty value is not absolute, so it falls back to HOME just as an unset one does.
  if (chosen != nullptr && std::filesystem::path(chosen).is_absolute()) {
    return std::filesystem::path(chosen) / applicationName;
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / belowHome / applicationName;
  }
  return {};
}

}  // namespace platform

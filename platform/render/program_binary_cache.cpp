#include "platform/render/program_binary_cache.h"

#include <cstdlib>
#include <utility>

namespace platform {
namespace {

constexpr const char* kProgramsFolder = "programs";

std::filesystem::path& keptFolder() {
  static std::filesystem::path folder;
  return folder;
}

}  // namespace

std::filesystem::path ProgramBinaryCache::defaultFolder(std::string_view applicationName) {
  // Relative values of XDG_CACHE_HOME are to be ignored, as the XDG base directory rules say.
  const char* cacheHome = std::getenv("XDG_CACHE_HOME");
  if (cacheHome != nullptr && std::filesystem::path(cacheHome).is_absolute()) {
    return std::filesystem::path(cacheHome) / applicationName / kProgramsFolder;
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".cache" / applicationName / kProgramsFolder;
  }
  return {};
}

void ProgramBinaryCache::useFolder(std::filesystem::path folder) {
  keptFolder() = std::move(folder);
}

const std::filesystem::path& ProgramBinaryCache::folder() {
  return keptFolder();
}

}  // namespace platform

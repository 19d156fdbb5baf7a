/*
 * Works out and remembers the one folder, shared by the whole process, for linked programs.
 * defaultFolder only returns a path; the remembered one stays empty until useFolder sets it.
 */
#include "platform/render/program_binary_cache.h"

#include <utility>

#include "platform/core/user_folder.h"

namespace platform {
namespace {

constexpr const char* kProgramsFolder = "programs";

std::filesystem::path& keptFolder() {
  static std::filesystem::path folder;
  return folder;
}

}  // namespace

std::filesystem::path ProgramBinaryCache::defaultFolder(std::string_view applicationName) {
  std::filesystem::path cache = userFolder("XDG_CACHE_HOME", ".cache", applicationName);
  // Appending to an empty path would name a folder relative to the working directory.
  return cache.empty() ? cache : cache / kProgramsFolder;
}

void ProgramBinaryCache::useFolder(std::filesystem::path folder) {
  keptFolder() = std::move(folder);
}

const std::filesystem::path& ProgramBinaryCache::folder() {
  return keptFolder();
}

}  // namespace platform

#pragma once

// Reads a whole file the game was pointed at: a scene, a prefab, a clip, an input file. Only
// a regular file is read, and only up to a size limit, so a name that points at a device, a
// pipe or a folder (`/dev/zero`, `/dev/stdin`) ends in an error line instead of a read that
// never ends. Nothing here throws.

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

// Far above any file the game ships or records (the largest scene is a few hundred kilobytes,
// a five-minute recording about a megabyte), far below what would strain a phone's memory.
inline constexpr std::size_t kMaxReadFileBytes = 16 * 1024 * 1024;

// The contents of `file` in `text`; false with the reason in `error` (without the file name,
// which the caller's line starts with).
bool readTextFile(const std::filesystem::path& file, std::string& text, std::string& error,
                  std::size_t limit = kMaxReadFileBytes);

}  // namespace platform

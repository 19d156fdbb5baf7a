#pragma once

// The folders the XDG base directory rules give a user's files: data kept for good, caches that
// may be deleted at any time.

#include <filesystem>
#include <string_view>

namespace platform {

// `$VARIABLE/NAME` when the variable holds an absolute path, otherwise `$HOME/BELOW_HOME/NAME`
// (the rules ignore relative values); empty when neither says where.
std::filesystem::path userFolder(const char* variable, const char* belowHome,
                                 std::string_view applicationName);

}  // namespace platform

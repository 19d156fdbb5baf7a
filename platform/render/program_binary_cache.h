#pragma once

// Linked shader programs kept on disk between runs, as the driver hands them out. A program
// found there is loaded whole, so a later start compiles no shader source at all: a software
// rasteriser then never builds its shading-language compiler, several megabytes the game would
// otherwise hold for the whole run, and the first frame comes sooner. A driver that has changed
// refuses its old programs, which are then compiled again and replaced.

#include <filesystem>
#include <string_view>

namespace platform {

class ProgramBinaryCache {
 public:
  // Where the programs of `applicationName` are kept: $XDG_CACHE_HOME/NAME/programs, by default
  // ~/.cache/NAME/programs; empty when neither says where.
  static std::filesystem::path defaultFolder(std::string_view applicationName);
  // Programs are kept in `folder` from now on (made when first written); an empty one keeps none.
  static void useFolder(std::filesystem::path folder);
  static const std::filesystem::path& folder();
};

}  // namespace platform

/*
 * Fills the table of SDL function pointers once and hands out that same table from then on. A
 * failed load is kept too, so it is not tried again.
 */
#include "platform/render/sdl_library.h"

#if !defined(__EMSCRIPTEN__)
#include "platform/core/shared_library.h"
#endif

namespace platform {
namespace {

#if !defined(__EMSCRIPTEN__)
// The name Debian's SDL 2 runtime package installs it under.
constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

SdlLibrary load() {
  SdlLibrary library;
  SharedLibrary file(kSdlLibraryName);
  bool complete = true;
// The lookup stands before `&& complete` so that it still runs after an earlier name has failed.
#define TIGHT_SPOT_SDL_FIND(name) complete = file.find(library.name, "SDL_" #name) && complete;
  TIGHT_SPOT_SDL_FUNCTIONS(TIGHT_SPOT_SDL_FIND)
#undef TIGHT_SPOT_SDL_FIND
  if (!complete) {
    // A fresh table drops the pointers already found, so a failure leaves none of them set.
    SdlLibrary incomplete;
    incomplete.error = file.error();
    return incomplete;
  }
  library.loaded = true;
  return library;
}
#else
SdlLibrary load() {
  SdlLibrary library;
#define TIGHT_SPOT_SDL_LINKED(name) library.name = &SDL_##name;
  TIGHT_SPOT_SDL_FUNCTIONS(TIGHT_SPOT_SDL_LINKED)
#undef TIGHT_SPOT_SDL_LINKED
  library.loaded = true;
  return library;
}
#endif

}  // namespace

const SdlLibrary& sdl() {
  static const SdlLibrary library = load();
  return library;
}

}  // namespace platform

/*
 * Fills the table of OpenAL function pointers on the first call of openAl() and hands out that
 * same table afterwards. Natively each function is looked up by name in a shared library at run
 * time; under Emscripten the table takes the addresses of functions linked into the program.
 */
#include "platform/audio/openal_library.h"

#if !defined(__EMSCRIPTEN__)
#include "platform/core/shared_library.h"
#endif

namespace platform {
namespace {

#if !defined(__EMSCRIPTEN__)
// The name Debian's OpenAL Soft runtime package installs it under.
constexpr const char* kOpenAlLibraryName = "libopenal.so.1";

OpenAlLibrary load() {
  OpenAlLibrary library;
  SharedLibrary file(kOpenAlLibraryName);
  bool complete = true;
// The lookup stands before the && so it still runs after an earlier one has failed.
#define TIGHT_SPOT_OPENAL_FIND(name) complete = file.find(library.name, #name) && complete;
  TIGHT_SPOT_OPENAL_FUNCTIONS(TIGHT_SPOT_OPENAL_FIND)
#undef TIGHT_SPOT_OPENAL_FIND
  if (!complete) {
    // A fresh table goes back, so the functions that were found do not leave it half filled.
    OpenAlLibrary incomplete;
    incomplete.error = file.error();
    return incomplete;
  }
  library.loaded = true;
  return library;
}
#else
OpenAlLibrary load() {
  OpenAlLibrary library;
#define TIGHT_SPOT_OPENAL_LINKED(name) library.name = &::name;
  TIGHT_SPOT_OPENAL_FUNCTIONS(TIGHT_SPOT_OPENAL_LINKED)
#undef TIGHT_SPOT_OPENAL_LINKED
  library.loaded = true;
  return library;
}
#endif

}  // namespace

const OpenAlLibrary& openAl() {
  // A failed load is kept too: later calls return the same error and do not try again.
  static const OpenAlLibrary library = load();
  return library;
}

}  // namespace platform

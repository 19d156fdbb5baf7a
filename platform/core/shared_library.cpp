/*
 * Opens one library with dlopen at construction and serves name lookups from it through dlsym.
 */
#include "platform/core/shared_library.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::SharedLibrary(const char* fileName) : fileName_(fileName) {
  // RTLD_NOW resolves the library's undefined functions here, so a broken one fails at load, not
  // in a later call.
  handle_ = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* reason = dlerror();
    error_ = "cannot load " + fileName_ + ": " + (reason ? reason : "");
  }
}

void* SharedLibrary::symbol(const char* name) {
  if (!handle_) {
    return nullptr;
  }
  void* found = dlsym(handle_, name);
  if (!found && error_.empty()) {
    error_ = fileName_ + " has no " + name;
  }
  return found;
}

}  // namespace platform

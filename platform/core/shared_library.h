#pragma once

// A system library opened while the game runs rather than linked in, and the functions found in
// it by name: SDL and OpenAL are reached this way on the desktop, so a headless run never loads
// them. Not used in the browser build, which links its libraries in.

#include <string>

namespace platform {

class SharedLibrary {
 public:
  // Opens `fileName` (a name the system's loader searches for, such as "libopenal.so.1"). The
  // library stays loaded for the rest of the run, as the function tables filled from it do.
  explicit SharedLibrary(const char* fileName);

  // Points `function` at the function called `name`. False where the library did not open or
  // lacks it; `error()` then holds the first such fault in one line.
  template <typename Function>
  bool find(Function*& function, const char* name) {
    function = reinterpret_cast<Function*>(symbol(name));
    return function != nullptr;
  }

  const std::string& error() const { return error_; }

 private:
  void* symbol(const char* name);

  std::string fileName_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace platform

#pragma once

// While one is alive, whatever is written to standard error (by the libraries under the platform:
// a sound library that finds no card, a graphics driver that finds no device) is held back; when
// it ends each line goes to the log instead (kept, not echoed), after `source`. Lines past what
// a pipe holds are dropped rather than stalling the writer. Where standard error cannot be
// redirected it changes nothing.

#include <string>

namespace platform {

class CapturedStandardError {
 public:
  explicit CapturedStandardError(std::string source);
  ~CapturedStandardError();
  CapturedStandardError(const CapturedStandardError&) = delete;
  CapturedStandardError& operator=(const CapturedStandardError&) = delete;

 private:
  std::string source_;
  // Unused where standard error cannot be redirected (the browser build).
  [[maybe_unused]] int saved_ = -1;
  [[maybe_unused]] int readEnd_ = -1;
};

}  // namespace platform

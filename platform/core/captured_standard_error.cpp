/*
 * Diverts file descriptor 2 into a pipe for the lifetime of an object, then splits what was held
 * into lines. The constructor saves the real descriptor and puts the pipe's write end in its
 * place; the destructor reverses this, drains the pipe and passes the lines on. A negative saved_
 * means that no capture is running, so after a failed setup the destructor does nothing.
 */
#include "platform/core/captured_standard_error.h"

#include <cstdio>
#include <string_view>

#include "platform/core/log.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#define TIGHT_SPOT_CAN_CAPTURE 1
#endif

namespace platform {

#ifdef TIGHT_SPOT_CAN_CAPTURE

namespace {

constexpr int kStandardError = 2;
constexpr std::size_t kReadChunk = 4096;

// Our own log's echo, written while the capture was on: it belongs on the terminal.
bool isOwnEcho(std::string_view line) {
  for (LogLevel level : {LogLevel::info, LogLevel::warning, LogLevel::error}) {
    std::string prefix = std::string("[") + Log::levelName(level) + "] ";
    if (line.substr(0, prefix.size()) == prefix) {
      return true;
    }
  }
  return false;
}

// With source "audio", the text "a\n\nb" is logged as "audio: a" and "audio: b": blank lines are
// dropped, and the last line needs no line break.
void passOn(const std::string& source, std::string_view text) {
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (isOwnEcho(line)) {
      std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    } else if (!line.empty()) {
      Log::quiet(source + ": " + std::string(line));
    }
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
}

}  // namespace

CapturedStandardError::CapturedStandardError(std::string source) : source_(std::move(source)) {
  int ends[2];
  std::fflush(stderr);
  if (pipe(ends) != 0) {
    return;
  }
  saved_ = dup(kStandardError);
  if (saved_ < 0 || dup2(ends[1], kStandardError) < 0) {
    close(ends[0]);
    close(ends[1]);
    if (saved_ >= 0) {
      close(saved_);
      saved_ = -1;
    }
    return;
  }
  close(ends[1]);
  readEnd_ = ends[0];
  // A writer finding the pipe full loses its words instead of waiting for a reader.
  fcntl(kStandardError, F_SETFL, fcntl(kStandardError, F_GETFL) | O_NONBLOCK);
  // Reading must not block either: if another copy of the write end is still open, an empty pipe
  // ends the destructor's loop instead of hanging it.
  fcntl(readEnd_, F_SETFL, fcntl(readEnd_, F_GETFL) | O_NONBLOCK);
}

CapturedStandardError::~CapturedStandardError() {
  if (saved_ < 0) {
    return;
  }
  // Buffered text has to reach the pipe before the terminal is put back, and the terminal has to
  // be back before passOn echoes anything.
  std::fflush(stderr);
  dup2(saved_, kStandardError);
  close(saved_);
  std::string held;
  char chunk[kReadChunk];
  for (ssize_t got = 0; (got = read(readEnd_, chunk, sizeof chunk)) > 0;) {
    held.append(chunk, static_cast<std::size_t>(got));
  }
  close(readEnd_);
  passOn(source_, held);
}

#else

CapturedStandardError::CapturedStandardError(std::string source) : source_(std::move(source)) {}
CapturedStandardError::~CapturedStandardError() = default;

#endif

}  // namespace platform

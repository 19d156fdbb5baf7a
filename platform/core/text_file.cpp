/*
 * Rejects anything but a regular file before opening it, then reads in 64 KB chunks and stops once
 * the limit would be passed.
 */
#include "platform/core/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace platform {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool readTextFile(const std::filesystem::path& file, std::string& text, std::string& error,
                  std::size_t limit) {
  std::error_code code;
  std::filesystem::file_status status = std::filesystem::status(file, code);
  if (code) {
    error = "cannot be read (" + code.message() + ")";
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error =
        std::filesystem::is_directory(status) ? "is a folder, not a file" : "is not a regular file";
    return false;
  }
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(file.c_str(), "rb"));
  if (!in) {
    error = std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  // Cleared only once the file is open, so the earlier failures leave `text` as it was.
  text.clear();
  char buffer[64 * 1024];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
    // Tested before appending: a file of exactly `limit` bytes passes, and on failure `text` keeps
    // the chunks read so far.
    if (text.size() + got > limit) {
      error = "is larger than the " + std::to_string(limit) + " bytes a file may have";
      return false;
    }
    text.append(buffer, got);
  }
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  if (std::ferror(in.get())) {
    error = std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

}  // namespace platform

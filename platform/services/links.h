#pragma once

// Opening links in the system's browser or store, and asking which other applications are
// installed.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Links {
 public:
  // Opens a web, store or mail link with the desktop's opener. Only http, https, mailto and
  // market links are opened; anything else is refused with a log line, so a configured text
  // can never run a program. Headless runs only record the link.
  static bool open(const std::string& link);
  static void setHeadless(bool headless);
  // Links asked for since the last reset, for tests and headless runs.
  static const std::vector<std::string>& opened();
  static void reset();

  // A "mailto:" link to one plain address (letters, digits and . _ + - before the @, a dotted
  // host name after it) with the subject and body percent-encoded, line breaks as CRLF; nothing
  // when the address is not of that form, so no text can add recipients or fields of its own.
  static std::optional<std::string> mailLink(std::string_view address, std::string_view subject,
                                             std::string_view body);
  // Every byte but letters, digits and - . _ ~ as %XX; a line break (LF or CRLF) as %0D%0A.
  static std::string percentEncoded(std::string_view text);
};

class InstalledPackages {
 public:
  // True when the application with this package identifier is installed. Desktop systems have
  // no package identifiers of that kind: nothing counts as installed unless a test says so.
  static bool isInstalled(const std::string& packageId);
  static void setQuery(std::function<bool(const std::string&)> query);
};

}  // namespace platform

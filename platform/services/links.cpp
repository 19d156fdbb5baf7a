/*
 * Checks links and hands them to the system opener, builds mail links, and answers whether a
 * package is installed by asking a query set from outside. A single static state holds the
 * headless flag, the list of links and that query. `open` tests the link, records it, and only
 * then looks at the headless flag, so a headless run leaves the same list as a real one.
 */
#include "platform/services/links.h"

#include <array>
#include <string_view>

#include "platform/core/log.h"
#include "platform/services/system_opener.h"

namespace platform {
namespace {

// Compared with the start of the link exactly as written, so a scheme in capitals does not match.
constexpr std::array<std::string_view, 4> kOpenableSchemes = {"http://", "https://",
                                                              "mailto:", "market://"};

struct LinkState {
  bool headless = false;
  std::vector<std::string> opened;
  std::function<bool(const std::string&)> installedQuery;
};

LinkState& state() {
  static LinkState instance;
  return instance;
}

bool hasOpenableScheme(const std::string& link) {
  for (std::string_view scheme : kOpenableSchemes) {
    if (link.size() > scheme.size() && link.compare(0, scheme.size(), scheme) == 0) {
      return true;
    }
  }
  return false;
}

bool hasControlCharacters(const std::string& link) {
  for (unsigned char c : link) {
    if (c < 0x20 || c == 0x7f) {
      return true;
    }
  }
  return false;
}

bool isPlainAddressCharacter(char c, std::string_view extra) {
  bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  return alphanumeric || extra.find(c) != std::string_view::npos;
}

// Requires at least two labels parted by dots, each of letters, digits and inner hyphens. "a.b"
// passes; "a", "a..b", "a.b." and "-a.b" do not.
bool isPlainHost(std::string_view host) {
  if (host.empty() || host.find('.') == std::string_view::npos) {
    return false;
  }
  std::size_t labelStart = 0;
  // Runs one step past the end so that the last label is checked like the others; the size test
  // comes first, so no character is read there.
  for (std::size_t i = 0; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == '.') {
      std::string_view label = host.substr(labelStart, i - labelStart);
      if (label.empty() || label.front() == '-' || label.back() == '-') {
        return false;
      }
      labelStart = i + 1;
    } else if (!isPlainAddressCharacter(host[i], "-")) {
      return false;
    }
  }
  return true;
}

bool isPlainAddress(std::string_view address) {
  std::size_t at = address.find('@');
  // Exactly one @ and something before it, which also guarantees that `local` is not empty when
  // its first and last characters are read below.
  if (at == 0 || at == std::string_view::npos || address.find('@', at + 1) != address.npos) {
    return false;
  }
  std::string_view local = address.substr(0, at);
  for (char c : local) {
    // `mailLink` inserts the address unencoded, so characters with a meaning in a link, such as ?,
    // & and %, must not get through.
    if (!isPlainAddressCharacter(c, "._+-")) {
      return false;
    }
  }
  return local.front() != '.' && local.back() != '.' && isPlainHost(address.substr(at + 1));
}

}  // namespace

// Works byte by byte, so a UTF-8 character becomes several escapes. "a b" followed by a line break
// gives "a%20b%0D%0A", whether the break was typed as CRLF or LF.
std::string Links::percentEncoded(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (char c : text) {
    if (c == '\r') {
      continue;  // a typed CRLF is one line break, written once below
    }
    if (c == '\n') {
      encoded += "%0D%0A";
    } else if (isPlainAddressCharacter(c, "-._~")) {
      encoded += c;
    } else {
      // Unsigned so that both halves index `kHex` from 0 to 15; a negative char would index before
      // it.
      auto byte = static_cast<unsigned char>(c);
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

std::optional<std::string> Links::mailLink(std::string_view address, std::string_view subject,
                                           std::string_view body) {
  if (!isPlainAddress(address)) {
    return std::nullopt;
  }
  return "mailto:" + std::string(address) + "?subject=" + percentEncoded(subject) +
         "&body=" + percentEncoded(body);
}

bool Links::open(const std::string& link) {
  if (!hasOpenableScheme(link) || hasControlCharacters(link)) {
    Log::warning("links: not opening '" + link + "': only web, mail and store links open");
    return false;
  }
  LinkState& s = state();
  // Recorded before the opener is tried, so `opened` also lists links for which none was found.
  s.opened.push_back(link);
  Log::info("links: opening " + link);
  if (s.headless) {
    return true;
  }
  if (!openWithSystem(link)) {
    Log::warning("links: no opener for " + link);
    return false;
  }
  return true;
}

void Links::setHeadless(bool headless) {
  state().headless = headless;
}
const std::vector<std::string>& Links::opened() {
  return state().opened;
}
// Empties only the list; the headless flag and the installed query stay as set.
void Links::reset() {
  state().opened.clear();
}

bool InstalledPackages::isInstalled(const std::string& packageId) {
  const auto& query = state().installedQuery;
  // Without a query, no package counts as installed.
  return query ? query(packageId) : false;
}

void InstalledPackages::setQuery(std::function<bool(const std::string&)> query) {
  state().installedQuery = std::move(query);
}

}  // namespace platform

#include <emscripten/emscripten.h>

#include "platform/services/system_opener.h"

namespace platform {
namespace {

// A new tab keeps the game where it is; "noopener" leaves the opened page no handle on it (and
// so window.open answers null whether or not a tab opened).
EM_JS(void, openInNewTab, (const char* link),
      { window.open(UTF8ToString(link), '_blank', 'noopener'); });

}  // namespace

bool openWithSystem(const std::string& link) {
  openInNewTab(link.c_str());
  return true;
}

}  // namespace platform

#include <emscripten/emscripten.h>

#include "platform/store/store_folder.h"

namespace platform {
namespace {

// One copy into IndexedDB at a time; writes made while one runs are carried by the next.
// clang-format off
EM_JS(void, copyFolderToIndexedDb, (), {
  var sync = Module.progressSync || (Module.progressSync = {running: false, again: false});
  function start() {
    sync.running = true;
    FS.syncfs(false, function(error) {
      sync.running = false;
      if (error) {
        console.error('progress could not be kept in IndexedDB: ' + error);
      }
      if (sync.again) {
        sync.again = false;
        start();
      } else if (Module.onProgressKept) {
        Module.onProgressKept();
      }
    });
  }
  if (sync.running) {
    sync.again = true;
  } else {
    start();
  }
});
// clang-format on

}  // namespace

const char* storeJournalMode() {
  return "DELETE";
}

void storeWriteCommitted() {
  copyFolderToIndexedDb();
}

}  // namespace platform

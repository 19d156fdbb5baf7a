/*
 * Names the WAL journal mode and does nothing after a commit.
 */
#include "platform/store/store_folder.h"

namespace platform {

const char* storeJournalMode() {
  return "WAL";
}

void storeWriteCommitted() {}

}  // namespace platform

#pragma once

// What the folder the store's file lives in asks of it. Private to platform/store.
//
// On a desktop the folder is on disk: a write-ahead journal, folded in when the game ends.
// In a browser the folder is a copy in memory of what IndexedDB keeps: the page can be closed
// at any moment with no end to fold a journal in, so the file is kept whole with a rollback
// journal, and after every committed write the folder is copied back into IndexedDB.

namespace platform {

// The SQLite journal mode for the store's file.
const char* storeJournalMode();
// Called once each write is committed to the file.
void storeWriteCommitted();

}  // namespace platform

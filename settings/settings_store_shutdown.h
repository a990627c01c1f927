#pragma once

namespace pelmora {

// The program calls this once as it ends, after its last settings operation.
// SQLite form: each operation closes the database without folding its write-ahead log in (that
// costs two flushes to disk, and a window drag stores its rectangle many times a second), so the
// settings.db-wal and settings.db-shm files would outlive the program. This folds the log into
// the database and closes it, which removes both files unless another running copy has the
// database open at that moment. A damaged database gets nothing folded into it. False when the
// log could not be folded in (busy, damaged, unwritable); nothing is lost then, the log stays.
// Registry form: nothing to do, true.
[[nodiscard]] bool CloseSettingsStore();

}  // namespace pelmora

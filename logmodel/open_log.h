#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "logmodel/file_identity.h"
#include "logmodel/log_record.h"
#include "logmodel/log_refresh.h"
#include "logmodel/mapped_log_file.h"

namespace pelmora {

// Text of a Time field relative to `timeBase`: "HH:MM:SS", or "--:--:--" when the local-time
// conversion rejects the instant. `out` receives eight characters and a NUL.
void FormatRecordTime(uint32_t time, int64_t timeBase, char (&out)[9]);
std::string FormatRecordTime(uint32_t time, int64_t timeBase);

// The state of the log that a window (or the command-line tool) has open: the mapping, the
// record count, the time base from record 0 and the one-record cache the list reads its cells
// through. The count is fixed at load time and changes only through Refresh, which follows a
// file that another process is writing.
class OpenLog {
 public:
  // Maps `path` and publishes its records. Returns false (count 0, records null) when the file
  // cannot be queried, opened or mapped. A path whose status query fails (it names nothing) leaves
  // the previously loaded file open, though no longer used, until the next load or destruction;
  // any other path releases it first. A regular file shorter than one record is a valid log of 0
  // records and returns true: an empty file with records null (it has nothing to map), a shorter
  // one with its mapping in place. The count comes from the full 64-bit size, capped at the
  // 32-bit index range and at the whole records inside the view; the time base is 0 without
  // records.
  [[nodiscard]] bool LoadRecords(const char* path);

  uint32_t RecordCount() const { return count_; }
  const LogRecord* Records() const { return records_; }
  int64_t TimeBase() const { return timeBase_; }
  // The file the records come from, for reading them without touching the mapping.
  const MappedLogFile& File() const { return file_; }

  // A copy of record `index` (< count) in `out`, taken from the mapping in one piece, so that
  // everything rendered from it belongs to one record even while another process rewrites or
  // truncates the file: a record that the file no longer holds whole reads as the zero record.
  // Costs a copy and one status query of the file. False (and `out` untouched) at or beyond the
  // count.
  [[nodiscard]] bool CopyRecord(uint32_t index, LogRecord& out) const;

  // Record `index` through the one-record cache, a copy as CopyRecord takes it; null at or beyond
  // the count. Valid until the next call.
  const LogRecord* CachedRecord(uint32_t index);
  // How often the cache had to compute a record's address (for tests and benchmarks).
  uint64_t CacheLoads() const { return cacheLoads_; }

  void FormatRecordTime(uint32_t time, char (&out)[9]) const;
  std::string FormatRecordTime(uint32_t time) const;

  // True once a read found the mapped file shorter than at load time (another process truncated
  // it); those records read as zeros.
  bool FileShrank() const;

  // Looks at the loaded path again, for a log that another process is writing. Growth by whole
  // records maps the longer file and publishes them (a partly written last record waits until it
  // is complete); a shrink lowers the count to the whole records left, so that no record past the
  // file's end is ever published. Replacement and removal of the file under its path are only
  // reported: the old file stays loaded until the caller loads the path again. Costs a few system
  // calls and a comparison of record 0, whatever the file's size; never reads the records and
  // never writes to the file.
  [[nodiscard]] LogRefresh Refresh();
  // The path of the last load, as given.
  const std::string& Path() const { return path_; }

 private:
  MappedLogFile file_;
  const LogRecord* records_ = nullptr;
  uint32_t count_ = 0;
  int64_t timeBase_ = 0;
  int64_t cachedIndex_ = -1;
  LogRecord cachedRecord_{};
  uint64_t cacheLoads_ = 0;

  // What Refresh compares against: the path, the identity of the file loaded from it, and
  // record 0 as it was when it was first seen.
  void PublishRecords(uint32_t count);
  bool FirstRecordChanged(uint64_t fileSize) const;
  std::string path_;
  std::optional<FileIdentity> identity_;
  std::optional<LogRecord> firstRecord_;
};

}  // namespace pelmora

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "logmodel/file_identity.h"
#include "logmodel/log_record.h"
#include "logmodel/log_refresh.h"
#include "logmodel/mapped_log_file.h"
#include "logmodel/text_encoding.h"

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
  // The Time field of record `index` as CopyRecord reads it (0 at or past the count, or where
  // the file no longer holds it), without the status query: what a binary search over the
  // records' times reads, a few thousand at a time.
  uint32_t RecordTime(uint32_t index) const;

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
  // file's end is ever published. A file cut and written anew in place (its record 0 or its last
  // published record changed while the path still names it) is a cut: its records are published
  // from the start as the new content, on the time base the log had. Replacement and removal of
  // the file under its path are only reported: the old file stays loaded until the caller loads
  // the path again. Costs a few system calls and a comparison of record 0 and of the last record,
  // whatever the file's size; never reads the other records and never writes to the file.
  [[nodiscard]] LogRefresh Refresh();

  // Whether a look found the file cut since the load (kShrank or kCut).
  bool CutSeen() const { return cutSeen_; }
  // Whether the time base is not the one record 0 gives now: kept across a cut by a look, or
  // handed over by KeepTimeBase.
  bool TimeBaseKept() const { return timeBaseKept_; }
  // Whether a record gave the time base (or KeepTimeBase did); false while the log is empty.
  bool HasTimeBase() const { return hasTimeBase_; }
  // Takes the time base the same log had before it was cut, for a load of the path after a cut:
  // the new record 0 is an ordinary record, not the one that carries the time base.
  void KeepTimeBase(int64_t timeBase);
  // Whether a look found the file cut inside a record and written on, so that the records after
  // the cut straddle the writer's records. Stays until the next load.
  bool Misaligned() const { return misaligned_; }
  // The whole records in the file at the load or the last look, beyond the 32-bit index range
  // too; CountCapped() when only the first kMaxRecordCount of them can be read.
  uint64_t RecordsInFile() const { return recordsInFile_; }
  bool CountCapped() const { return recordsInFile_ > kMaxRecordCount; }
  // The file loaded from the path (nullopt when nothing is), for telling whether a load of the
  // same path later is the same file.
  const std::optional<FileIdentity>& Identity() const { return identity_; }
  // The path of the last load, as given.
  const std::string& Path() const { return path_; }
  // The loaded file now has the name `path` (a server renamed it to rotate): looks follow it
  // there. False, and nothing changes, when `path` names another file.
  [[nodiscard]] bool FollowRename(const std::string& path);

  // The encoding the records' text is read, searched and exported in; kLocale until set. A load
  // keeps it: it belongs to whoever chose it, not to the file's bytes.
  const TextEncoding& Encoding() const { return encoding_; }
  void SetEncoding(TextEncoding encoding) { encoding_ = std::move(encoding); }

 private:
  TextEncoding encoding_;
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
  void TakeLastRecord();
  bool FirstRecordChanged(uint64_t fileSize) const;
  bool LastRecordChanged(uint32_t available) const;
  void NoteCut(uint64_t fileSize);
  bool FoundMisalignment(uint64_t fileSize);
  std::string path_;
  std::optional<FileIdentity> identity_;
  std::optional<LogRecord> firstRecord_;
  std::optional<LogRecord> lastRecord_;  // the last record published, as it was then
  bool hasTimeBase_ = false;
  bool timeBaseKept_ = false;
  bool cutSeen_ = false;
  bool misaligned_ = false;
  // The stray bytes past the last whole record when the cut was found, and the size then.
  uint64_t cutRemainder_ = 0;
  uint64_t cutSize_ = 0;
  uint64_t recordsInFile_ = 0;
};

}  // namespace pelmora

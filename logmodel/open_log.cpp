#include "logmodel/open_log.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "logmodel/c_number.h"
#include "logmodel/local_time.h"
#include "logmodel/utf8_path.h"

namespace pelmora {

namespace {

// "00" to "99", so that a time of day is rendered without formatting calls.
constexpr std::array<std::array<char, 2>, 100> kTwoDigits = [] {
  std::array<std::array<char, 2>, 100> table{};
  for (int i = 0; i < 100; ++i) {
    table[i] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10)};
  }
  return table;
}();

void PutTwoDigits(int value, char* out) {
  const auto& digits = kTwoDigits[static_cast<unsigned>(value) % 100];
  out[0] = digits[0];
  out[1] = digits[1];
}

struct FileStatus {
  bool regular = false;
  uint64_t size = 0;
};

// The status query that decides whether a load goes ahead at all: it fails only when the path
// names nothing (or cannot be examined); a directory passes and fails later, at the open or the
// mapping.
bool QueryStatus(const char* path, FileStatus& out) {
  try {
    const std::filesystem::path fsPath = PathFromUtf8(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(fsPath, error);
    if (error || !std::filesystem::exists(status)) {
      return false;
    }
    out.regular = std::filesystem::is_regular_file(status);
    if (out.regular) {
      const uintmax_t size = std::filesystem::file_size(fsPath, error);
      out.size = error ? 0 : static_cast<uint64_t>(size);
    }
    return true;
  } catch (...) {
    return false;  // a path the platform cannot even represent
  }
}

// The number N that record 0's Description carries: the text after the first space at or after
// byte 8, read as atoi reads it, or the whole text read that way when there is no such space.
int32_t TimeBaseNumber(const LogRecord& first) {
  constexpr std::size_t kSearchStart = 8;
  std::string_view text = DescriptionText(first);
  if (text.size() > kSearchStart) {
    const std::size_t space = text.find(' ', kSearchStart);
    if (space != std::string_view::npos) {
      text.remove_prefix(space + 1);
    }
  }
  return ParseCLong(text);
}

}  // namespace

void FormatRecordTime(uint32_t time, int64_t timeBase, char (&out)[9]) {
  // Time is unsigned, timeBase comes from a 32-bit number and a zone bias: the difference never
  // overflows 64 bits.
  const int64_t t = static_cast<int64_t>(time) - timeBase;
  TimeOfDay local{};
  if (!LocalTimeOfDay(t, local)) {
    std::memcpy(out, "--:--:--", sizeof out);
    return;
  }
  PutTwoDigits(local.hour, out);
  out[2] = ':';
  PutTwoDigits(local.minute, out + 3);
  out[5] = ':';
  PutTwoDigits(local.second, out + 6);
  out[8] = '\0';
}

std::string FormatRecordTime(uint32_t time, int64_t timeBase) {
  char text[9];
  FormatRecordTime(time, timeBase, text);
  return std::string(text, 8);
}

bool OpenLog::LoadRecords(const char* path) {
  records_ = nullptr;
  count_ = 0;
  timeBase_ = 0;
  cachedIndex_ = -1;
  path_ = path == nullptr ? std::string() : std::string(path);
  identity_.reset();
  firstRecord_.reset();
  lastRecord_.reset();
  hasTimeBase_ = false;
  timeBaseKept_ = false;
  cutSeen_ = false;
  misaligned_ = false;
  cutRemainder_ = 0;
  recordsInFile_ = 0;

  FileStatus status;
  if (path == nullptr || !QueryStatus(path, status)) {
    return false;  // the previous mapping stays open, though nothing refers to it any more
  }
  file_.Close();
  uint32_t count = RecordCountForSize(status.size);
  recordsInFile_ = status.size / kRecordSize;

  if (!file_.Open(path, MappedLogFile::IfMissing::kFail, MappedLogFile::Access::kReadOnly)) {
    return false;
  }
  if (const std::optional<OpenFileStatus> opened = StatusOfOpenFile(file_.NativeHandle())) {
    identity_ = opened->identity;
  }
  if (status.regular && status.size == 0) {
    // No mapping can be made of an empty file, yet it is a well-formed log: it holds no records.
    return true;
  }
  if (!file_.CreateMapping(0)) {
    return false;
  }
  const void* view = file_.MapView();
  if (view == nullptr) {
    return false;
  }
  // The file may have changed size between the status query and the mapping; never publish more
  // records than the view holds.
  count = std::min(count, RecordCountForSize(file_.ViewSize()));

  records_ = static_cast<const LogRecord*>(view);
  PublishRecords(count);
  return true;
}

void OpenLog::PublishRecords(uint32_t count) {
  count_ = count;
  if (count_ >= 1 && !firstRecord_) {
    firstRecord_ = records_[0];
    if (!hasTimeBase_) {
      // The time base comes from the first record the file holds, also when the file was empty
      // at load and record 0 arrived later; never from the record 0 a cut left behind, which is
      // an ordinary record.
      const int64_t bias = ZoneBiasAt(records_[0].time);
      timeBase_ = static_cast<int64_t>(TimeBaseNumber(records_[0])) - bias;
      hasTimeBase_ = true;
    }
  }
  TakeLastRecord();
}

void OpenLog::TakeLastRecord() {
  LogRecord last{};
  if (count_ >= 1 && CopyRecord(count_ - 1, last)) {
    lastRecord_ = last;
  } else {
    lastRecord_.reset();
  }
}

bool OpenLog::FirstRecordChanged(uint64_t fileSize) const {
  if (!firstRecord_ || records_ == nullptr || fileSize < kRecordSize ||
      file_.ViewSize() < kRecordSize) {
    return false;  // nothing to compare; a file shorter than a record has shrunk, not changed
  }
  LogRecord now{};
  file_.CopyOut(0, &now, sizeof now);
  return std::memcmp(&*firstRecord_, &now, kRecordSize) != 0;
}

bool OpenLog::LastRecordChanged(uint32_t available) const {
  // Record 0 may be the same after a cut (a writer that starts every log alike); the last
  // record published is not, once the file is refilled past it.
  LogRecord now{};
  if (!lastRecord_ || count_ == 0 || available < count_ || !CopyRecord(count_ - 1, now)) {
    return false;
  }
  return std::memcmp(&*lastRecord_, &now, kRecordSize) != 0;
}

void OpenLog::NoteCut(uint64_t fileSize) {
  cutSeen_ = true;
  timeBaseKept_ = hasTimeBase_;
  cutRemainder_ = fileSize % kRecordSize;
  cutSize_ = fileSize;
}

bool OpenLog::FoundMisalignment(uint64_t fileSize) {
  if (misaligned_ || cutRemainder_ == 0) {
    return false;
  }
  const uint64_t rest = fileSize % kRecordSize;
  if (rest == 0) {
    cutRemainder_ = 0;  // the bytes past the cut were a record being written, now whole
    return false;
  }
  // A writer appends whole records: after a cut inside a record the file grows and keeps the
  // same stray remainder, where a record being written would have been completed.
  misaligned_ = rest == cutRemainder_ && fileSize >= cutSize_ + kRecordSize;
  return misaligned_;
}

LogRefresh OpenLog::Refresh() {
  LogRefresh result;
  result.previousCount = count_;
  result.count = count_;
  if (path_.empty()) {
    return result;
  }
  const std::optional<FileIdentity> atPath = IdentityOfPath(path_.c_str());
  const std::optional<OpenFileStatus> open = StatusOfOpenFile(file_.NativeHandle());
  if (!open || !identity_) {
    // Nothing was loaded from the path: a file that appears under it is a new log to load.
    result.change = atPath ? LogChange::kReplaced : LogChange::kNone;
    return result;
  }
  recordsInFile_ = open->size / kRecordSize;
  const uint32_t whole = RecordCountForSize(open->size);
  if (whole > count_ || file_.Shrank()) {
    // A view whose vanished pages were replaced by zeros must be made again even when the file
    // has only grown back to its old length.
    const void* view = file_.MapGrownFile();
    if (view != records_) {
      records_ = static_cast<const LogRecord*>(view);
      cachedIndex_ = -1;
    }
  }
  const uint32_t available = std::min(whole, RecordCountForSize(file_.ViewSize()));
  const bool rewritten = FirstRecordChanged(open->size) || LastRecordChanged(available);
  const bool samePath = atPath && *atPath == *identity_;
  if (available < count_) {
    count_ = available;
    if (cachedIndex_ >= static_cast<int64_t>(available)) {
      cachedIndex_ = -1;
    }
    TakeLastRecord();
    NoteCut(open->size);
  }
  if (rewritten) {
    result.count = count_;
    if (!samePath) {
      // Another file under the name, and the old one written anew: the path is what is followed.
      result.change = atPath ? LogChange::kReplaced : LogChange::kRemoved;
      return result;
    }
    // Cut and written anew in place (copy and truncate): the same log goes on from its start.
    count_ = 0;
    cachedIndex_ = -1;
    firstRecord_.reset();
    NoteCut(open->size);
    PublishRecords(available);
    result.change = LogChange::kCut;
    result.count = count_;
    result.misaligned = FoundMisalignment(open->size);
    return result;
  }
  if (available > count_) {
    PublishRecords(available);
  }
  result.count = count_;
  result.misaligned = samePath && FoundMisalignment(open->size);

  if (!atPath) {
    result.change = LogChange::kRemoved;
  } else if (*atPath != *identity_) {
    result.change = LogChange::kReplaced;
  } else if (result.count > result.previousCount) {
    result.change = LogChange::kGrew;
  } else if (result.count < result.previousCount) {
    result.change = LogChange::kShrank;
  }
  return result;
}

bool OpenLog::FollowRename(const std::string& path) {
  // A file still under its old name got a second name (a link), not a new one.
  if (!identity_ || IdentityOfPath(path.c_str()) != identity_ ||
      IdentityOfPath(path_.c_str()) == identity_) {
    return false;
  }
  path_ = path;
  return true;
}

void OpenLog::KeepTimeBase(int64_t timeBase) {
  timeBase_ = timeBase;
  hasTimeBase_ = true;
  timeBaseKept_ = true;
}

bool OpenLog::CopyRecord(uint32_t index, LogRecord& out) const {
  if (index >= count_ || records_ == nullptr) {
    return false;
  }
  file_.CopyOut(uint64_t{index} * kRecordSize, &out, sizeof out);
  // Everything after this reads the copy, never the file again.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // After a truncation, pages past the new end read as zeros while the page holding the end
  // still shows what lies before it: a record cut by the new end would be half data, half zeros.
  uint64_t size = 0;
  if (file_.CurrentFileSize(size) && size < (uint64_t{index} + 1) * kRecordSize) {
    std::memset(&out, 0, sizeof out);
  }
  return true;
}

uint32_t OpenLog::RecordTime(uint32_t index) const {
  uint32_t time = 0;
  if (index < count_ && records_ != nullptr) {
    file_.CopyOut(uint64_t{index} * kRecordSize + offsetof(LogRecord, time), &time, sizeof time);
  }
  return time;
}

const LogRecord* OpenLog::CachedRecord(uint32_t index) {
  if (index >= count_ || records_ == nullptr) {
    return nullptr;
  }
  if (cachedIndex_ != static_cast<int64_t>(index)) {
    if (!CopyRecord(index, cachedRecord_)) {
      return nullptr;
    }
    cachedIndex_ = index;
    ++cacheLoads_;
  }
  return &cachedRecord_;
}

void OpenLog::FormatRecordTime(uint32_t time, char (&out)[9]) const {
  pelmora::FormatRecordTime(time, timeBase_, out);
}

std::string OpenLog::FormatRecordTime(uint32_t time) const {
  return pelmora::FormatRecordTime(time, timeBase_);
}

bool OpenLog::FileShrank() const {
  return file_.Shrank();
}

}  // namespace pelmora

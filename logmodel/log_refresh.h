#pragma once

#include <algorithm>
#include <cstdint>

namespace pelmora {

// What one look at a followed log's file found (OpenLog::Refresh).
enum class LogChange {
  kNone,      // the same file with the same whole records
  kGrew,      // whole records were appended and are published now
  kShrank,    // the file lost records at its end; the count went down with it
  kCut,       // the same file was cut short and written anew: its record 0 or the last record
              // published is no longer what it was. Every record is new content, published
              // from the start; the time base stays the log's.
  kReplaced,  // the path names another file now, or record 0 is no longer the one loaded
  kRemoved,   // the path names nothing now (deleted, or renamed away and not yet created anew)
};

struct LogRefresh {
  LogChange change = LogChange::kNone;
  // The record count before and after the look. With kReplaced and kRemoved the open file is
  // still the old one: records appended to it before it was replaced are published as well.
  uint32_t previousCount = 0;
  uint32_t count = 0;

  // The file was cut inside a record and is written on: every record after the cut straddles
  // two of the writer's records. Said at the look that first finds it.
  bool misaligned = false;

  bool Appended() const { return count > previousCount; }
  // The records published before the look that are still what they were.
  uint32_t KeptCount() const {
    return change == LogChange::kCut ? 0 : std::min(count, previousCount);
  }
};

}  // namespace pelmora

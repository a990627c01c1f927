#pragma once

#include <cstdint>

namespace pelmora {

// What one look at a followed log's file found (OpenLog::Refresh).
enum class LogChange {
  kNone,      // the same file with the same whole records
  kGrew,      // whole records were appended and are published now
  kShrank,    // the file lost records at its end; the count went down with it
  kReplaced,  // the path names another file now, or record 0 is no longer the one loaded
  kRemoved,   // the path names nothing now (deleted, or renamed away and not yet created anew)
};

struct LogRefresh {
  LogChange change = LogChange::kNone;
  // The record count before and after the look. With kReplaced and kRemoved the open file is
  // still the old one: records appended to it before it was replaced are published as well.
  uint32_t previousCount = 0;
  uint32_t count = 0;

  bool Appended() const { return count > previousCount; }
};

}  // namespace pelmora

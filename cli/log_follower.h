#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "cli/block_writer.h"
#include "cli/command_line.h"
#include "cli/interrupt_flag.h"
#include "logmodel/file_change_watcher.h"
#include "logmodel/flag_search.h"
#include "logmodel/open_log.h"
#include "logmodel/visible_text.h"

namespace pelmora {

// pmlog follow: prints each whole record appended to a loaded log as its export line, as it
// arrives, keeping only those that pass any of the searches when there are some. Follows the
// name: when another file takes the path (rotation) it prints what the old file received last,
// then everything of the new one. Says on `err` when the file was cut short, replaced or removed.
class LogFollower {
 public:
  // `log` is loaded from commandLine.path and stays owned by the caller.
  LogFollower(const CommandLine& commandLine, OpenLog& log, BlockWriter& writer, std::FILE* err);

  // Runs until Ctrl+C, SIGTERM or SIGHUP (which end it cleanly while it exists), the reader of the
  // output goes away or a write fails (the writer says which).
  void Run();

 private:
  // Prints the records [next_, count) and moves next_ past them, a chunk at a time so that a stop
  // request is seen soon even while a long log is printed from its start.
  void PrintNewRecords();
  void PrintBatch(const LogRecord* records, uint32_t size);
  // The record's line, in UTF-8 when the log's encoding was chosen (as the flag command prints).
  void AppendLine(const LogRecord& record);
  void Look();
  void FollowNewFile();
  bool ShouldEnd() const;

  const CommandLine& commandLine_;
  OpenLog& log_;
  BlockWriter& writer_;
  std::FILE* err_;
  const ControlForm controlForm_ = ControlFormForLocale();
  const bool decodeText_;
  std::vector<FlagQuery> queries_;
  const InterruptFlag interrupt_;  // a signal cuts a wait short on POSIX
  FileChangeWatcher watcher_;
  uint32_t next_ = 0;  // the first record not printed yet
  bool removedReported_ = false;
  bool unreadableReported_ = false;
};

}  // namespace pelmora

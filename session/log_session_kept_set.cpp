// The flags of a set of logs kept between sessions: each log's share of them, as its own records,
// in a kept file of its own for the set, so that a log that changed since costs only its share.
#include <optional>
#include <utility>
#include <vector>

#include "logmodel/flag_operation.h"
#include "logmodel/log_fingerprint.h"
#include "session/kept_flags.h"
#include "session/log_session.h"

namespace pelmora {

void LogSession::RestoreKeptSetFlags(OpenResult& result) {
  if (setKey_.empty()) {
    return;
  }
  const std::string encoding = FlagFileEncodingName(Log().Encoding());
  std::vector<FlaggedList> perLog(logs_.LogCount());
  std::vector<std::size_t> newLogs;
  std::optional<std::vector<FlagStep>> steps;
  bool gained = false;
  for (std::size_t log = 0; log < logs_.LogCount(); ++log) {
    KeptFlagsRead kept = ReadKeptFlags(logs_.PathOf(log), setKey_);
    if (kept.state == KeptFlagsState::kNone) {
      newLogs.push_back(log);  // it came into the folder after the flags were last kept
      continue;
    }
    if (kept.state == KeptFlagsState::kDamaged) {
      result.keptFlagsDamaged = true;
      continue;
    }
    // As on one log, a file of another log or reading stays untouched: that log may come back.
    // Every file of the set is written with the same steps; one that holds others was left
    // behind by a write that failed, and its flags are no longer the set's.
    if (kept.flags.encoding != encoding || (steps && kept.flags.steps != *steps)) {
      continue;
    }
    const OpenLog& open = logs_.LogAt(log);
    FlagsForLog taken = SavedFlagsForLog(kept.flags, open);
    if (!taken.flagged) {
      continue;
    }
    gained = gained || open.RecordCount() > kept.flags.log.recordCount;
    perLog[log] = std::move(*taken.flagged);
    steps = std::move(kept.flags.steps);
  }
  if (!steps) {
    return;  // none of the set's files is there for these logs
  }
  for (const std::size_t log : newLogs) {
    // Without a progress the steps are never cancelled.
    if (std::optional<FlaggedList> flagged = ApplyFlagSteps(logs_.LogAt(log), *steps, {})) {
      perLog[log] = std::move(*flagged);
    }
  }
  FlaggedList flags = logs_.PositionsOf(perLog);
  if (flags.Empty() && steps->empty()) {
    return;
  }
  [[maybe_unused]] const bool rowsChanged =
      PutFlags(std::move(flags), std::move(*steps), "Restore Flags");
  result.flagsRestored = true;
  // The files hold what came back, but for records and logs flagged since; a replaced log's file
  // stays as it is until the flags are next kept.
  keptStale_ = gained || !newLogs.empty();
}

void LogSession::KeepSetFlagsNow() {
  if (setKey_.empty()) {
    return;
  }
  // As on one log: flags of very many records, all the set's together, are not kept.
  if ((flags_.Empty() && steps_.empty()) || flags_.Count() > kMostFlagsKept) {
    ForgetKeptSetFlags(setKey_);
    return;
  }
  const std::vector<FlaggedList> perLog = logs_.RecordsPerLog(flags_);
  const std::vector<uint32_t> listed = logs_.ListedRecordCounts();
  const std::string encoding = FlagFileEncodingName(Log().Encoding());
  for (std::size_t log = 0; log < logs_.LogCount(); ++log) {
    SavedFlags saved;
    saved.log = FingerprintOf(logs_.LogAt(log));
    saved.log.path = logs_.PathOf(log);
    // Records a log gained that the list does not show yet are flagged by the steps when they
    // join it, here or next time: the file covers only those shown.
    if (listed[log] < saved.log.recordCount) {
      saved.log.recordCount = listed[log];
      if (listed[log] == 0) {
        saved.log.firstRecordHash.reset();
      }
    }
    saved.encoding = encoding;
    saved.steps = steps_;
    saved.flagged = perLog[log];
    // Flags not kept cost the next session only its restore; the window goes on as it is.
    [[maybe_unused]] const bool kept = KeepFlags(logs_.PathOf(log), saved, setKey_);
  }
}

}  // namespace pelmora

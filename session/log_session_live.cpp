// The live look at several logs: the newest one, still written by the server, grows the list, and
// the next one the server starts in an opened folder joins it.
#include <string>
#include <utility>
#include <vector>

#include "logmodel/file_identity.h"
#include "logmodel/log_record.h"
#include "session/log_session.h"
#include "session/number_text.h"
#include "settings/path_separator.h"

namespace pelmora {
namespace {

// Said for a log of a set that changed in a way the list does not follow until a reload.
std::string SetChangeNotice(const std::string& name, LogChange change) {
  switch (change) {
    case LogChange::kNone:
      break;
    case LogChange::kGrew:
      return name + " has new records; they join the list when the logs are reloaded (F5).";
    case LogChange::kShrank:
      return name + " was cut short by another program. Press F5 to reload the logs.";
    case LogChange::kCut:
      return name +
             " was cut short and written anew by another program. Press F5 to reload "
             "the logs.";
    case LogChange::kReplaced:
      return name + " was replaced by a new file of the same name. Press F5 to reload the logs.";
    case LogChange::kRemoved:
      return name + " was deleted or renamed. Press F5 to reload the logs once it is back.";
  }
  return {};
}

// Said for a log that appeared in an opened folder and did not join the list.
std::string NotJoinedNotice(const std::string& name, const LogSet::Joining& joining) {
  const std::string appeared = name + " appeared in the folder";
  switch (joining.outcome) {
    case LogSet::JoinOutcome::kJoined:
    case LogSet::JoinOutcome::kNoRecordYet:
      break;
    case LogSet::JoinOutcome::kNotAtEnd:
      return appeared +
             "; its records do not all come after the list's, so it joins the list when the "
             "logs are reloaded (F5).";
    case LogSet::JoinOutcome::kUnreadable:
      return appeared + " but cannot be read: " + joining.problem + ".";
    case LogSet::JoinOutcome::kMayNotBeALog:
      return appeared +
             " but may be no log: its first record is no start record and its size no whole "
             "number of records. F5 (reload) shows it as it is.";
    case LogSet::JoinOutcome::kTooManyLogs:
      return appeared + "; the list holds " + GroupedNumber(LogTimeline::kMaxLogs) +
             " logs, the most one list can show.";
    case LogSet::JoinOutcome::kTooManyRecords:
      return appeared + "; with its " + GroupedNumber(joining.records) +
             " records the list would hold more than " + GroupedNumber(kMaxRecordCount) +
             ", the most one list can number.";
  }
  return {};
}

}  // namespace

std::string LogSession::LiveNotice() const {
  return setNotice_.empty() ? std::string(LiveStatusText(status_)) : setNotice_;
}

uint32_t LogSession::FlagJoinedPositions(uint32_t from) {
  std::vector<uint32_t> positions = logs_.FlagPositionsFrom(steps_, from);
  const auto flagged = static_cast<uint32_t>(positions.size());
  // Kept at the next command or when the log goes, not on every look.
  keptStale_ = keptStale_ || flagged > 0;
  // Every new flag lies past the held ones: the flagged-only rows only grow at their end.
  flags_.Merge(std::move(positions));
  return flagged;
}

LiveUpdate LogSession::RefreshSet() {
  LiveUpdate update;
  const uint32_t before = logs_.RecordCount();
  const LogSet::Look look = logs_.Refresh();
  const uint32_t count = logs_.RecordCount();
  if (look.changed) {
    update.change = look.change;
  }
  if (look.grown && count > before) {
    update.change = LogChange::kGrew;
    update.appendedRecords = count - before;
    // The new records are flagged by the steps since the last Clear, as on one log.
    update.newlyFlagged = FlagJoinedPositions(before);
  }
  const uint32_t rows = rows_.NaturalRowCount();
  update.rowCountChanged = rows != rows_.RowCount();
  rows_.SetRowCount(rows);
  if (look.changed) {
    std::string notice = SetChangeNotice(logs_.NameOf(*look.changed), look.change);
    update.statusChanged = notice != setNotice_;
    setNotice_ = std::move(notice);
  }
  if (follow_.On() && rows > 0 && update.rowCountChanged) {
    update.rowToShow = rows - 1;
  }
  return update;
}

bool LogSession::FollowRenamedLogs(const std::vector<std::string>& arrived) {
  // A server that rotates by renaming leaves its log under a new name and starts another under
  // the old one. The log is the same file: it is followed to its new name (its records, flags and
  // notes stay where they are), and the file under the old name joins as the next log.
  bool followed = false;
  for (const std::string& path : arrived) {
    const std::optional<FileIdentity> identity = IdentityOfPath(path.c_str());
    if (!identity) {
      continue;
    }
    for (std::size_t log = 0; log < logs_.LogCount(); ++log) {
      if (logs_.LogAt(log).Identity() == identity && logs_.FollowRename(log, path)) {
        followed = true;
        break;
      }
    }
  }
  return followed;
}

void LogSession::JoinNewLogs(LiveUpdate& update, const std::vector<std::string>& arrived) {
  // Flags that live looks gave one log are kept as its own before it becomes one of a set.
  if (keptStale_ && !logs_.Several()) {
    KeepFlagsNow();
  }
  const uint32_t before = logs_.RecordCount();
  std::string notice;
  for (const std::string& path : arrived) {
    const LogSet::Joining joining = logs_.JoinAtEnd(path);
    if (joining.outcome == LogSet::JoinOutcome::kNoRecordYet) {
      continue;  // created empty, written a moment later: the next look sees it again
    }
    const std::size_t separator = FindLastPathSeparator(path);
    const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    if (joining.outcome == LogSet::JoinOutcome::kJoined) {
      update.logJoined = true;
      if (!update.joinedText.empty()) {
        update.joinedText += ' ';
      }
      const uint32_t records = logs_.LogAt(logs_.LogCount() - 1).RecordCount();
      update.joinedText += name + " joined the list (" + GroupedNumber(records) +
                           (records == 1 ? " record)." : " records).");
      continue;
    }
    folders_.SetAside(path);
    notice = NotJoinedNotice(name, joining);
  }
  if (!notice.empty()) {
    update.statusChanged = update.statusChanged || notice != setNotice_;
    setNotice_ = std::move(notice);
  }
  if (!update.logJoined) {
    return;
  }
  // The newest log is the one the server writes: its appends wake the window now.
  [[maybe_unused]] const bool notified = watcher_.Watch(logs_.PathOf(logs_.LogCount() - 1));
  const uint32_t count = logs_.RecordCount();
  update.change = update.change == LogChange::kNone ? LogChange::kGrew : update.change;
  update.appendedRecords += count - before;
  update.newlyFlagged += FlagJoinedPositions(before);
  // The set's files, a new one among them, are written at the next command or when the logs go.
  keptStale_ = keptStale_ || !flags_.Empty() || !steps_.empty();
  const uint32_t rows = rows_.NaturalRowCount();
  update.rowCountChanged = update.rowCountChanged || rows != rows_.RowCount();
  rows_.SetRowCount(rows);
  if (follow_.On() && rows > 0) {
    update.rowToShow = rows - 1;
  }
}

}  // namespace pelmora

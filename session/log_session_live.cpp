// The live look at several logs: the newest one, still written by the server, grows the list.
#include <string>
#include <utility>
#include <vector>

#include "logmodel/appended_flags.h"
#include "session/log_session.h"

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

}  // namespace

std::string LogSession::LiveNotice() const {
  return setNotice_.empty() ? std::string(LiveStatusText(status_)) : setNotice_;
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
    // The new records are flagged by the steps since the last Clear, as on one log; they take
    // the positions after the list's old end in their order.
    std::vector<uint32_t> positions;
    for (const uint32_t record :
         FlagAppendedRecords(logs_.LogAt(*look.grown), steps_, look.grownFrom)) {
      const uint64_t position = uint64_t{before} + (record - look.grownFrom);
      if (position < count) {
        positions.push_back(static_cast<uint32_t>(position));
      }
    }
    update.newlyFlagged = static_cast<uint32_t>(positions.size());
    keptStale_ = keptStale_ || update.newlyFlagged > 0;
    flags_.Merge(std::move(positions));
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

}  // namespace pelmora

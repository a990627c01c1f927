#include "session/log_session.h"

#include <algorithm>
#include <utility>

#include "logmodel/appended_flags.h"
#include "logmodel/automatic_encoding.h"
#include "logmodel/log_file_problem.h"
#include "logmodel/log_fingerprint.h"
#include "logmodel/log_paths.h"
#include "logmodel/utf8_codec.h"
#include "session/absolute_path.h"
#include "session/busy_scope.h"
#include "session/flag_command_text.h"
#include "session/flag_steps.h"
#include "session/flagged_row_remap.h"
#include "session/kept_flags.h"
#include "session/list_columns.h"
#include "session/number_text.h"
#include "session/recent_file_entries.h"
#include "session/selection_by_log.h"
#include "session/unflagged_rows.h"
#include "session/view_switch_selection.h"
#include "settings/log_encoding_memory.h"
#include "settings/path_separator.h"

namespace pelmora {
namespace {

constexpr std::string_view kCaption = "PelmoraLog";

}  // namespace

LogSession::LogSession() {
  rows_.SetLogs(&logs_, &flags_);
  rows_.SetNotes(&notes_);
}

LogSession::~LogSession() {
  if (keptStale_) {
    KeepFlagsNow();
  }
}

OpenResult LogSession::Open(const std::string& path) {
  if (busy_) {
    return {OpenOutcome::kBusy, path, {}};
  }
  if (keptStale_) {
    KeepFlagsNow();
  }
  OpenResult result = Load({path});
  if (result.outcome == OpenOutcome::kLoaded) {
    folders_.Clear();
    setKey_.clear();
    RestoreKeptFlags(result);
  }
  return result;
}

OpenResult LogSession::OpenLogs(const std::vector<std::string>& paths) {
  if (busy_) {
    return {OpenOutcome::kBusy, paths.empty() ? std::string() : paths.front(), {}};
  }
  OpenResult result{OpenOutcome::kFailed, paths.empty() ? std::string() : paths.front(), {}};
  std::string problem;
  const std::optional<LogPaths> expanded = ExpandLogPaths(paths, problem);
  if (!expanded) {
    result.reason = problem;
    return result;
  }
  if (expanded->paths.size() == 1) {
    // A folder of one log is that log, with its flags and notes; the folder's next log turns it
    // into a set.
    result = Open(expanded->paths.front());
  } else {
    if (keptStale_) {
      KeepFlagsNow();
    }
    result = Load(expanded->paths);
    if (result.outcome == OpenOutcome::kLoaded) {
      // The set as the user named it: a folder opens with the logs it holds then.
      [[maybe_unused]] const bool remembered = RememberRecentSet(paths);
      setKey_ = RecentSetText(paths);  // the set's kept flags are named by it
      RestoreKeptFlags(result);
    }
  }
  if (result.outcome == OpenOutcome::kLoaded) {
    // A folder of one log becomes a set when the next log joins: its flags are kept as the
    // folder's from then on.
    setKey_ = RecentSetText(paths);
    std::vector<std::string> named;
    for (const std::string& path : paths) {
      named.push_back(AbsolutePath(path));
    }
    std::vector<std::string> folders;
    for (const std::string& folder : expanded->folders) {
      folders.push_back(AbsolutePath(folder));
    }
    folders_.Start(std::move(named), std::move(folders));
  }
  return result;
}

void LogSession::RestoreKeptFlags(OpenResult& result) {
  if (logs_.Several()) {
    RestoreKeptSetFlags(result);
    return;
  }
  KeptFlagsRead kept = ReadKeptFlags(path_);
  if (kept.state == KeptFlagsState::kDamaged) {
    result.keptFlagsDamaged = true;
    return;
  }
  // Flags of another log, or found in another reading of its text, stay in the file untouched:
  // that log may come back.
  if (kept.state != KeptFlagsState::kRead ||
      kept.flags.encoding != FlagFileEncodingName(Log().Encoding())) {
    return;
  }
  FlagsForLog taken = SavedFlagsForLog(kept.flags, Log());
  if (!taken.flagged) {
    return;
  }
  notes_ = RecordNotes(std::move(kept.flags.notes));
  notes_.DropFrom(Log().RecordCount());
  result.notesRestored = notes_.Count();
  if (taken.flagged->Empty() && kept.flags.steps.empty()) {
    return;
  }
  ReplaceFlags(std::move(*taken.flagged), kept.flags.steps, "Restore Flags");
  result.flagsRestored = true;
}

SavedFlags LogSession::SavedFlagsNow() const {
  SavedFlags saved;
  saved.log = FingerprintOf(Log());
  saved.log.path = path_;
  saved.encoding = FlagFileEncodingName(Log().Encoding());
  saved.steps = steps_;
  saved.flagged = flags_;
  if (!logs_.Several()) {
    saved.notes = notes_.All();
  }
  return saved;
}

void LogSession::SetNote(uint32_t record, std::string text) {
  if (!HasLog() || logs_.Several() || record >= Log().RecordCount() ||
      text.size() > kMostNoteBytes || !IsValidUtf8(text)) {
    return;  // the window refuses these with a reason before it gets here
  }
  notes_.Set(record, std::move(text));
  KeepFlagsNow();
}

std::size_t LogSession::TakeNotes(const std::vector<FlagNote>& notes) {
  if (!HasLog() || logs_.Several() || notes.empty()) {
    return 0;
  }
  const uint32_t count = Log().RecordCount();
  std::size_t taken = 0;
  for (const FlagNote& note : notes) {
    // An empty note in a file is no note: it takes nothing away from the record.
    if (!note.text.empty() && note.record < count && note.text.size() <= kMostNoteBytes &&
        IsValidUtf8(note.text)) {
      notes_.Set(note.record, note.text);
      ++taken;
    }
  }
  KeepFlagsNow();
  return taken;
}

bool LogSession::ReplaceFlags(FlaggedList flags, std::vector<FlagStep> steps, std::string command) {
  const bool rowsChanged = PutFlags(std::move(flags), std::move(steps), std::move(command));
  KeepFlagsNow();
  return rowsChanged;
}

bool LogSession::PutFlags(FlaggedList flags, std::vector<FlagStep> steps, std::string command) {
  PushUndoLevel(std::move(command));
  steps_ = std::move(steps);
  return ChangeFlags([&flags](FlaggedList& current) { current = std::move(flags); });
}

void LogSession::KeepFlagsNow() {
  keptStale_ = false;
  if (!HasLog()) {
    return;
  }
  if (logs_.Several()) {
    KeepSetFlagsNow();
    return;
  }
  // Flags of very many records make a file of tens of megabytes, rewritten after every command:
  // they are not kept (an older set would come back wrong), File > Save Flags As... still saves
  // them when asked.
  const bool tooManyFlags = flags_.Count() > kMostFlagsKept;
  if ((flags_.Empty() && steps_.empty()) || tooManyFlags) {
    if (notes_.Empty()) {
      ForgetKeptFlags(path_);
      return;
    }
  }
  SavedFlags saved = SavedFlagsNow();
  if (tooManyFlags) {
    // The notes are the user's own words and cost little: they are kept without the flags.
    saved.flagged.Clear();
    saved.steps.clear();
  }
  // Flags not kept cost the next session only its restore; the window goes on as it is.
  [[maybe_unused]] const bool kept = KeepFlags(path_, saved);
}

OpenResult LogSession::Load(const std::vector<std::string>& paths) {
  const std::string first = paths.empty() ? std::string() : paths.front();
  const BusyScope busy(busy_);
  if (!busy.Entered()) {
    return {OpenOutcome::kBusy, first, {}};
  }
  OpenResult result{OpenOutcome::kFailed, first.empty() ? first : AbsolutePath(first), {}};
  // From here on only absolute paths: the working folder may change while the log is open
  // (some file dialogs change it), and the watch, F5 and the recent files must keep meaning
  // these files.
  std::vector<std::string> absolute;
  for (const std::string& path : paths) {
    absolute.push_back(path.empty() ? path : AbsolutePath(path));
  }
  // The new logs are loaded beside the old ones, which stay displayed if the load fails.
  result.reason = logs_.Load(absolute);
  if (!result.reason.empty()) {
    return result;
  }
  path_ = result.path;
  flags_.Clear();
  notes_.Clear();
  // What the notes' record numbers mean: the content that starts with this record. The mapping
  // shows a file rewritten in place, so it is taken now, not when the next load compares.
  firstRecordHash_ = FingerprintOf(Log()).firstRecordHash;
  flagCursor_ = -1;
  cursorBetween_ = false;
  steps_.clear();
  history_.Clear();
  chosenEncoding_ = RememberedEncoding(path_);
  ApplyChosenEncoding();
  rows_.SetLogs(&logs_, &flags_);
  ShowRows(RowMode::kAllRecords);
  status_ = Log().CountCapped() ? LiveStatus::kCountCapped : LiveStatus::kNone;
  setNotice_.clear();
  if (logs_.Several()) {
    // Of a set only the log that ends the list grows it, so only that one is watched; the
    // once-a-second look sees the others. Its members are no recent file of their own (the set
    // is one, see OpenLogs).
    const std::optional<std::size_t> newest = logs_.LastLog();
    if (!newest || !watcher_.Watch(logs_.PathOf(*newest))) {
      watcher_.Stop();
    }
    result.outcome = OpenOutcome::kLoaded;
    return result;
  }
  // Without notifications the front end's once-a-second look still finds every change.
  [[maybe_unused]] const bool notified = watcher_.Watch(path_);
  // The log is open whether or not the store takes the path; a failed store only costs the entry.
  [[maybe_unused]] const bool remembered = RememberRecentFile(path_);
  result.outcome = OpenOutcome::kLoaded;
  return result;
}

void LogSession::ChooseEncoding(const std::string& name) {
  if (!HasLog()) {
    return;
  }
  chosenEncoding_ = TextEncoding::Named(name) ? name : std::string();
  ApplyChosenEncoding();
  rows_.EncodingChanged();
  // The log reads so now whether or not the store keeps the choice for next time.
  [[maybe_unused]] const bool remembered = RememberEncoding(path_, chosenEncoding_);
  // The kept flags name the reading they belong to: the log opens in this one next time.
  if (!flags_.Empty() || !steps_.empty() || !notes_.Empty()) {
    KeepFlagsNow();
  }
}

void LogSession::ApplyChosenEncoding() {
  if (std::optional<TextEncoding> named = TextEncoding::Named(chosenEncoding_)) {
    logs_.SetEncoding(*named);
    return;
  }
  chosenEncoding_.clear();  // a name this build does not know, from another's settings
  // The first and the last records decide: a growing log keeps what its opening showed. The logs
  // of a set come from one server: the first one's reading is theirs too.
  const OpenLog& first = Log();
  logs_.SetEncoding(AutomaticEncoding(first));
}

void LogSession::ShowRows(RowMode mode) {
  rows_.SetMode(mode);
  rows_.SetRowCount(rows_.NaturalRowCount());
  selection_.Reset();
}

FlagResult LogSession::ApplyFlag(FlagOperation operation, int field,
                                 std::string_view containingText, const SearchProgress& progress) {
  const FlagResult result = RunFlagCommand(operation, field, containingText, progress);
  if (result.outcome == FlagOutcome::kDone) {
    KeepFlagsNow();
  }
  return result;
}

FlagResult LogSession::RunFlagCommand(FlagOperation operation, int field,
                                      std::string_view containingText,
                                      const SearchProgress& progress) {
  const BusyScope busy(busy_);
  if (!busy.Entered()) {
    return {FlagOutcome::kBusy, 0, false};
  }
  const uint32_t recordCount = logs_.RecordCount();
  if (recordCount == 0) {
    return {FlagOutcome::kNothingLoaded, 0, false};
  }
  const FlagStep step{
      operation, field,
      operation == FlagOperation::kInvert ? std::string() : std::string(containingText)};
  // Unflag and Keep take flags away: with none there is nothing to read the log for.
  const bool adds = operation == FlagOperation::kFlag || operation == FlagOperation::kTrace;
  const bool searches = adds || (operation != FlagOperation::kInvert && !flags_.Empty());
  std::optional<FlaggedList> found;
  if (searches) {
    // The matches come as a compact set: "All Entries" on the largest log is a few kilobytes,
    // never a list of every index.
    found =
        logs_.SearchBy([&step](const OpenLog& log,
                               const SearchProgress& part) { return StepMatches(log, step, part); },
                       progress);
    if (!found) {
      return {FlagOutcome::kCancelled, 0, false};  // the flags stay as they were
    }
  }
  FlagResult result{FlagOutcome::kDone, found ? found->Count() : 0, false};
  result.flaggedBefore = flags_.Count();
  PushUndoLevel(FlagStepText(step));
  steps_.push_back(step);
  if (!adds) {
    const FlaggedList none;
    result.rowCountChanged = ChangeFlags([&](FlaggedList& flags) {
      ApplyFlagOperation(flags, operation, found ? *found : none, recordCount);
    });
    result.flaggedAfter = flags_.Count();
    return result;
  }
  flagCursor_ = -1;
  cursorBetween_ = false;
  if (rows_.Mode() == RowMode::kUnflaggedOnly) {
    result.rowCountChanged =
        ChangeFlags([&found](FlaggedList& flags) { flags.MergeList(std::move(*found)); });
    result.flaggedAfter = flags_.Count();
    return result;
  }
  if (rows_.Mode() == RowMode::kFlaggedOnly && HasSelectionToKeep()) {
    FlaggedList merged = flags_;
    merged.MergeList(std::move(*found));
    found.reset();
    KeepSelectionThroughMerge(merged);
    flags_ = std::move(merged);
  } else {
    flags_.MergeList(std::move(*found));
  }
  const uint32_t rows = rows_.NaturalRowCount();
  result.rowCountChanged = rows != rows_.RowCount();
  rows_.SetRowCount(rows);
  result.flaggedAfter = flags_.Count();
  return result;
}

template <typename Change>
bool LogSession::ChangeFlags(Change&& change) {
  flagCursor_ = -1;
  cursorBetween_ = false;
  const bool filtered = rows_.Mode() != RowMode::kAllRecords;
  // The selection is held as records across the change, so that it stays on them.
  std::optional<SelectionController> records;
  if (filtered && HasSelectionToKeep()) {
    records = SelectedRecords();
  }
  change(flags_);
  const uint32_t rows = rows_.NaturalRowCount();
  const bool countChanged = rows != rows_.RowCount();
  rows_.SetRowCount(rows);
  if (records) {
    SelectRecords(*records);
  } else if (filtered) {
    selection_.Reset();
  }
  // In the flagged-only and unflagged-only views the rows follow the flags: other flags, other
  // rows.
  return filtered || countChanged;
}

void LogSession::PushUndoLevel(std::string command) {
  history_.Push({flags_, steps_, logs_.RecordCount(), std::move(command)});
}

UndoResult LogSession::Undo() {
  const BusyScope busy(busy_);
  if (!busy.Entered()) {
    return {UndoOutcome::kBusy, {}, false, 0};
  }
  std::optional<FlagSnapshot> level = history_.Pop();
  if (!level) {
    return {UndoOutcome::kNothingToUndo, {}, false, flags_.Count()};
  }
  steps_ = std::move(level->steps);
  const uint32_t count = logs_.RecordCount();
  FlaggedList restored = std::move(level->flags);
  restored.DropFrom(count);
  // Records appended since the level was taken were flagged by the steps undone: they go
  // through the steps put back instead, each in its own log.
  if (level->recordCount < count) {
    restored.Merge(logs_.FlagPositionsFrom(steps_, level->recordCount));
  }
  UndoResult result{UndoOutcome::kUndone, std::move(level->command), false, 0};
  result.rowCountChanged =
      ChangeFlags([&restored](FlaggedList& flags) { flags = std::move(restored); });
  result.flagged = flags_.Count();
  KeepFlagsNow();
  return result;
}

bool LogSession::HasSelectionToKeep() const {
  return !selection_.Selection().Empty() || selection_.FocusRow() >= 0 ||
         selection_.AnchorRow() >= 0;
}

void LogSession::KeepSelectionThroughMerge(const FlaggedList& merged) {
  if (merged.Count() == flags_.Count()) {
    return;  // nothing added, no row moves
  }
  const FlaggedRowRemap remap(flags_, merged);
  selection_.Replace(remap.Ranges(selection_.Selection().Ranges()),
                     remap.Row(selection_.FocusRow()), remap.Row(selection_.AnchorRow()));
}

uint32_t LogSession::SetRowMode(RowMode mode) {
  if (mode == rows_.Mode()) {
    return rows_.RowCount();
  }
  const SelectionController records = SelectedRecords();
  ShowRows(mode);
  SelectRecords(records);
  return rows_.RowCount();
}

uint32_t LogSession::RowShowing(uint32_t position) const {
  // Where the record is not shown, the row of the next record that is.
  switch (rows_.Mode()) {
    case RowMode::kAllRecords:
      break;
    case RowMode::kFlaggedOnly:
      return flags_.Rank(position);
    case RowMode::kUnflaggedOnly:
      return position - flags_.Rank(position);
  }
  return position;
}

SelectionController LogSession::SelectedRecords() const {
  SelectionController records;
  ViewSelection selected;
  switch (rows_.Mode()) {
    case RowMode::kAllRecords:
      records.Replace(selection_.Selection().Ranges(), selection_.FocusRow(),
                      selection_.AnchorRow());
      return records;
    case RowMode::kFlaggedOnly:
      selected = SelectionInAllRecords(flags_, selection_);
      break;
    case RowMode::kUnflaggedOnly:
      selected = SelectionFromUnflaggedView(flags_, logs_.RecordCount(), selection_);
      break;
  }
  records.Replace(std::move(selected.ranges), selected.focus, selected.anchor);
  return records;
}

void LogSession::SelectRecords(const SelectionController& records) {
  ViewSelection shown;
  switch (rows_.Mode()) {
    case RowMode::kAllRecords:
      selection_.Replace(records.Selection().Ranges(), records.FocusRow(), records.AnchorRow());
      return;
    case RowMode::kFlaggedOnly:
      shown = SelectionInFlaggedView(flags_, records);
      break;
    case RowMode::kUnflaggedOnly:
      shown = SelectionInUnflaggedView(flags_, logs_.RecordCount(), records);
      break;
  }
  selection_.Replace(std::move(shown.ranges), shown.focus, shown.anchor);
}

std::optional<uint32_t> LogSession::Step(NavigationStep step) {
  if (rows_.Mode() == RowMode::kUnflaggedOnly) {
    return std::nullopt;  // no flagged record is shown to step to
  }
  const auto count = static_cast<int64_t>(flags_.Count());
  int64_t cursor = flagCursor_;
  switch (step) {
    case NavigationStep::kFirst:
      cursor = 0;
      break;
    case NavigationStep::kPrevious:
      // Between two flags, "<" goes to the one before the gap.
      cursor = flagCursor_ > 0 ? flagCursor_ - 1 : -1;
      break;
    case NavigationStep::kNext:
      // Between two flags, ">" goes to the one after the gap.
      if (cursorBetween_) {
        cursor = flagCursor_ < count ? flagCursor_ : -1;
      } else {
        cursor = flagCursor_ < count - 1 ? flagCursor_ + 1 : -1;
      }
      break;
    case NavigationStep::kLast:
      cursor = count - 1;
      break;
  }
  if (count == 0 || cursor < 0 || cursor >= count) {
    return std::nullopt;
  }
  return SelectFlag(static_cast<uint32_t>(cursor));
}

std::optional<uint32_t> LogSession::StepFromFocus(bool forward) {
  if (rows_.Mode() == RowMode::kUnflaggedOnly) {
    return std::nullopt;
  }
  const int64_t focus = selection_.FocusRow();
  const std::optional<uint32_t> row =
      focus >= 0 ? std::optional<uint32_t>(static_cast<uint32_t>(focus)) : std::nullopt;
  const bool flaggedOnly = rows_.Mode() == RowMode::kFlaggedOnly;
  const std::optional<uint32_t> position = forward ? FlaggedAfterRow(flags_, flaggedOnly, row)
                                                   : FlaggedBeforeRow(flags_, flaggedOnly, row);
  if (!position) {
    return std::nullopt;
  }
  return SelectFlag(*position);
}

std::optional<uint32_t> LogSession::SelectFlag(uint32_t position) {
  flagCursor_ = position;
  cursorBetween_ = false;
  const uint32_t row = rows_.Mode() == RowMode::kFlaggedOnly ? position : flags_.At(position);
  selection_.DeselectAll();
  if (row >= rows_.RowCount()) {
    return std::nullopt;
  }
  selection_.SelectAndFocus(row);
  return row;
}

void LogSession::FollowRowChosenByHand(uint32_t row) {
  if (rows_.Mode() == RowMode::kUnflaggedOnly) {
    // The cursor goes between the flags around the row's record, as in the full list.
    const std::optional<uint32_t> record = rows_.RecordAt(row);
    if (!record) {
      return;
    }
    row = *record;
  }
  const FlagCursorPlace place =
      FlagCursorForRow(flags_, rows_.Mode() == RowMode::kFlaggedOnly, row);
  flagCursor_ = place.position;
  cursorBetween_ = place.between;
}

void LogSession::ClearFlags() {
  if (!flags_.Empty() || !steps_.empty()) {
    PushUndoLevel(std::string(kClearFlagsCommand));
  }
  std::optional<SelectionController> records;
  if (rows_.Mode() == RowMode::kUnflaggedOnly) {
    records = SelectedRecords();
  }
  flags_.Clear();
  steps_.clear();
  if (records) {
    // Every record is shown now; the selected ones stay selected.
    rows_.SetRowCount(rows_.NaturalRowCount());
    SelectRecords(*records);
  }
  if (rows_.Mode() == RowMode::kFlaggedOnly) {
    // No flagged record is left to show, so no row and no selection either.
    rows_.SetRowCount(0);
    selection_.Reset();
  }
  KeepFlagsNow();
}

CopyText LogSession::CopySelection(uint64_t maxBytes, const CopyProgress& progress) {
  const BusyScope busy(busy_);
  if (!busy.Entered()) {
    return {CopyOutcome::kBusy, {}};
  }
  return BuildCopyText(logs_, rows_, selection_.Selection(), maxBytes, progress);
}

std::optional<CellSearch> LogSession::SearchForCell(int64_t row, int column) const {
  // A click outside any cell, on the flag column, a Time cell or a Log cell changes nothing.
  if (row < 0 || row > int64_t{UINT32_MAX} || column < static_cast<int>(ListColumn::kThread) ||
      column > static_cast<int>(ListColumn::kDescription)) {
    return std::nullopt;
  }
  // Thread..Description map to the search fields Thread Id..Description.
  const int field =
      column - static_cast<int>(ListColumn::kThread) + static_cast<int>(SearchField::kThreadId);
  // The exact bytes, not the cell's visible form: a control character shown as a symbol must
  // still be searched as itself.
  return CellSearch{static_cast<SearchField>(field),
                    rows_.ExactCellText(static_cast<uint32_t>(row), column)};
}

std::string LogSession::Title() const {
  if (path_.empty()) {
    return std::string(kCaption);
  }
  const std::string name = logs_.NameOf(0);
  if (logs_.Several()) {
    return name + " and " + GroupedNumber(logs_.LogCount() - 1) + " more " + std::string(kCaption);
  }
  return name + " " + std::string(kCaption);
}

LiveUpdate LogSession::Refresh() {
  const BusyScope busy(busy_);
  if (!busy.Entered() || !HasLog()) {
    return {};
  }
  // The opened folders are listed once a look: what is new there is either a held log under a
  // new name or a log to join.
  std::vector<std::string> arrived;
  if (folders_.Any()) {
    arrived = folders_.NewLogs(logs_.Paths());
    if (FollowRenamedLogs(arrived)) {
      // The old name is free now, and the server's next log may stand under it already.
      arrived = folders_.NewLogs(logs_.Paths());
    }
  }
  LiveUpdate update = logs_.Several() ? RefreshSet() : RefreshOne();
  if (!arrived.empty()) {
    JoinNewLogs(update, arrived);
  }
  return update;
}

LiveUpdate LogSession::RefreshOne() {
  LiveUpdate update;
  OpenLog& log = logs_.First();
  const LogRefresh refresh = log.Refresh();
  update.change = refresh.change;
  const bool cut = refresh.change == LogChange::kCut;
  // After a cut the rows from the cut point on are other records: their flags and selection go,
  // and the flag steps flag them anew as if they had just been appended.
  const uint32_t kept = refresh.KeptCount();
  if (kept < refresh.previousCount) {
    keptStale_ = true;
    flags_.DropFrom(kept);
    notes_.DropFrom(kept);
    history_.DropFrom(kept);
    if (flagCursor_ >= static_cast<int64_t>(flags_.Count())) {
      flagCursor_ = -1;
    }
  }
  if (refresh.count > kept) {
    update.appendedRecords = refresh.count - kept;
    std::vector<uint32_t> flagged = FlagAppendedRecords(log, steps_, kept);
    update.newlyFlagged = static_cast<uint32_t>(flagged.size());
    // Kept at the next command or when the log goes, not on every look.
    keptStale_ = keptStale_ || update.newlyFlagged > 0;
    // Every new flag lies past the kept ones: the flagged-only rows only grow at their end.
    flags_.Merge(std::move(flagged));
  }
  const uint32_t rows = rows_.NaturalRowCount();
  update.rowCountChanged = cut || rows != rows_.RowCount();
  rows_.SetRowCount(rows);
  if (cut) {
    selection_.Reset();
    flagCursor_ = -1;
    cursorBetween_ = false;
  } else if (update.rowCountChanged) {
    DropRowsPastEnd();
  }

  LiveStatus status = status_;
  switch (refresh.change) {
    case LogChange::kNone:
    case LogChange::kGrew:
      if (status == LiveStatus::kNone && log.CountCapped()) {
        status = LiveStatus::kCountCapped;
      }
      break;
    case LogChange::kShrank:
      status = LiveStatus::kTruncated;
      break;
    case LogChange::kCut:
      status = LiveStatus::kCut;
      break;
    case LogChange::kReplaced:
      status = LiveStatus::kReplaced;
      break;
    case LogChange::kRemoved:
      status = LiveStatus::kRemoved;
      break;
  }
  if (log.Misaligned() && status != LiveStatus::kReplaced && status != LiveStatus::kRemoved) {
    status = LiveStatus::kMisaligned;  // says more than the cut that caused it
  }
  update.statusChanged = status != status_;
  status_ = status;
  if (follow_.On() && rows > 0 && (update.rowCountChanged || update.appendedRecords > 0)) {
    update.rowToShow = rows - 1;
  }
  return update;
}

std::optional<FlaggedList> LogSession::FlagsBySteps(const std::vector<FlagStep>& steps,
                                                    const SearchProgress& progress) const {
  if (!logs_.Several()) {
    return ApplyFlagSteps(Log(), steps, progress);
  }
  FlaggedList flags;
  const uint32_t count = logs_.RecordCount();
  for (const FlagStep& step : steps) {
    FlaggedList found;
    if (step.operation != FlagOperation::kInvert) {
      std::optional<FlaggedList> matches = logs_.SearchBy(
          [&step](const OpenLog& log, const SearchProgress& part) {
            return StepMatches(log, step, part);
          },
          progress);
      if (!matches) {
        return std::nullopt;
      }
      found = std::move(*matches);
    }
    ApplyFlagOperation(flags, step.operation, found, count);
  }
  return flags;
}

void LogSession::DropRowsPastEnd() {
  const uint32_t rows = rows_.RowCount();
  std::vector<RowRange> kept;
  for (const RowRange& range : selection_.Selection().Ranges()) {
    if (range.first < rows) {
      kept.push_back({range.first, std::min(range.last, rows - 1)});
    }
  }
  const auto inside = [rows](int64_t row) { return row < static_cast<int64_t>(rows) ? row : -1; };
  selection_.Replace(std::move(kept), inside(selection_.FocusRow()),
                     inside(selection_.AnchorRow()));
}

ReloadResult LogSession::Reload(uint32_t topRow, const SearchProgress& progress) {
  ReloadResult result;
  if (busy_) {
    result.outcome = ReloadOutcome::kBusy;
    return result;
  }
  if (!HasLog()) {
    return result;
  }
  std::vector<std::string> paths = logs_.Paths();
  if (folders_.Any()) {
    // A folder is read anew: the logs that appeared in it since take their places in time.
    std::optional<std::vector<std::string>> now = folders_.LogsNow(result.reason);
    if (!now) {
      result.outcome = ReloadOutcome::kFailed;
      return result;
    }
    paths = std::move(*now);
  }
  const std::vector<FlagStep> steps = steps_;
  const RowMode mode = rows_.Mode();
  // The selection is kept as records, so that it survives the flags being found again.
  const SelectionController selectedRecords = SelectedRecords();
  // A cut since the last look counts as well. After a cut, record 0 is an ordinary record that
  // carries no time base: the same file keeps the one it had.
  OpenLog& before = logs_.First();
  // A set is laid out by the counts it was opened with: its logs are only looked at by the load.
  const bool single = !logs_.Several();
  if (single) {
    [[maybe_unused]] const LogRefresh look = before.Refresh();
  }
  const bool keepTimeBase =
      single && before.HasTimeBase() && (before.CutSeen() || before.TimeBaseKept());
  const int64_t timeBase = before.TimeBase();
  const std::optional<FileIdentity> identity = before.Identity();
  // The notes are on records of this content: a log whose first record is another (rotated,
  // replaced) has other records under those numbers.
  RecordNotes notes = notes_;
  const std::optional<uint64_t> firstRecord = firstRecordHash_;
  // Logs laid out anew (a folder read again may slot a log in before others) move positions:
  // the selection and the top of the view stay on their records, not on their row numbers.
  std::optional<SelectionByLog> byLog;
  if (logs_.Several() || folders_.Any()) {
    byLog.emplace(logs_, selectedRecords, rows_.RecordAt(topRow));
  }
  const OpenResult opened = Load(paths);
  if (opened.outcome != OpenOutcome::kLoaded) {
    result.outcome =
        opened.outcome == OpenOutcome::kBusy ? ReloadOutcome::kBusy : ReloadOutcome::kFailed;
    result.reason = opened.reason;
    return result;
  }
  folders_.ForgetSetAside();
  // Said only where it changes what the rows show: a cut that left record 0 alone changes nothing.
  OpenLog& after = logs_.First();
  if (keepTimeBase && identity && after.Identity() == identity && after.TimeBase() != timeBase) {
    after.KeepTimeBase(timeBase);
    status_ = LiveStatus::kTimeBaseKept;
  }
  // The same steps flag the new content; a cancelled search leaves no flag, but the steps stay
  // for the records still to come.
  {
    const BusyScope flagging(busy_);
    if (std::optional<FlaggedList> flagged = FlagsBySteps(steps, progress)) {
      flags_ = std::move(*flagged);
    }
  }
  steps_ = steps;
  // A set takes no notes: a log read anew before the one they were on would move them.
  if (single && !logs_.Several() && firstRecordHash_ == firstRecord) {
    notes.DropFrom(after.RecordCount());
    notes_ = std::move(notes);
  }
  KeepFlagsNow();
  flagCursor_ = -1;
  const SelectionController kept = byLog ? byLog->In(logs_) : selectedRecords;
  selection_.Replace(kept.Selection().Ranges(), kept.FocusRow(), kept.AnchorRow());
  DropRowsPastEnd();
  const uint32_t rows = SetRowMode(mode);
  result.outcome = ReloadOutcome::kReloaded;
  if (rows > 0) {
    uint32_t top = topRow;
    if (const std::optional<uint32_t> position = byLog ? byLog->TopIn(logs_) : std::nullopt) {
      top = RowShowing(*position);
    }
    result.rowToShow = follow_.On() ? rows - 1 : std::min(top, rows - 1);
  }
  return result;
}

}  // namespace pelmora

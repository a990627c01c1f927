#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logmodel/file_change_watcher.h"
#include "logmodel/flag_file.h"
#include "logmodel/flag_operation.h"
#include "logmodel/flag_search.h"
#include "logmodel/flagged_list.h"
#include "logmodel/open_log.h"
#include "logmodel/record_notes.h"
#include "session/copy_text.h"
#include "session/flag_history.h"
#include "session/follow_mode.h"
#include "session/live_status.h"
#include "session/log_folders.h"
#include "session/log_set.h"
#include "session/record_rows.h"
#include "session/selection_controller.h"
#include "session/window_update.h"

namespace pelmora {

enum class OpenOutcome { kLoaded, kFailed, kBusy };

struct OpenResult {
  OpenOutcome outcome = OpenOutcome::kFailed;
  std::string path;    // the path as opened, absolute and normalised
  std::string reason;  // why it failed, in the system's words; empty when loaded
  // The flags kept for the log from last time, put back as one Undo level.
  bool flagsRestored = false;
  bool keptFlagsDamaged = false;  // a kept file was there but could not be read: ignored
  std::size_t notesRestored = 0;  // the notes kept for the log, put back (not an Undo level)
};

enum class FlagOutcome { kDone, kCancelled, kNothingLoaded, kBusy };

struct FlagResult {
  FlagOutcome outcome = FlagOutcome::kNothingLoaded;
  uint32_t matched = 0;          // records that passed the test (flagged before or not)
  bool rowCountChanged = false;  // the flagged-only view has other rows
  uint32_t flaggedBefore = 0;    // flagged records before the command
  uint32_t flaggedAfter = 0;     // and after it
};

enum class UndoOutcome { kUndone, kNothingToUndo, kBusy };

struct UndoResult {
  UndoOutcome outcome = UndoOutcome::kNothingToUndo;
  std::string command;           // what was undone: "Unflag IP Address '10.1'", "Clear Flags"
  bool rowCountChanged = false;  // the flagged-only view has other rows
  uint32_t flagged = 0;          // flagged records afterwards
};

// What one look at the followed log changed, for the front end to show.
struct LiveUpdate {
  LogChange change = LogChange::kNone;
  uint32_t appendedRecords = 0;
  uint32_t newlyFlagged = 0;
  bool rowCountChanged = false;       // give the list its new row count
  bool statusChanged = false;         // show LiveStatusText(Status())
  std::optional<uint32_t> rowToShow;  // Follow is on: scroll this row, the last, into view
  // A log that appeared in an opened folder joined the list: the title, the Log column and the
  // file watched for notifications (the new last log) changed.
  bool logJoined = false;
  std::string joinedText;  // "NAME joined the list (1,234 records).", said once
};

enum class ReloadOutcome { kReloaded, kFailed, kBusy, kNothingOpen };

struct ReloadResult {
  ReloadOutcome outcome = ReloadOutcome::kNothingOpen;
  std::string reason;                 // why the path could not be opened again
  std::optional<uint32_t> rowToShow;  // the row to bring back to the top of the view
};

enum class NavigationStep { kFirst, kPrevious, kNext, kLast };

// Everything the main window knows about the open log, whatever toolkit shows it: the log, the
// flagged records, the flag cursor, the flagged-only mode, the flag steps made since the last
// Clear and the levels Undo goes back, the rows the list shows and their selection. Each operation
// is one command of the window; a front end turns widget events into these calls and the results
// into widget updates.
class LogSession {
 public:
  LogSession();
  LogSession(const LogSession&) = delete;
  LogSession& operator=(const LogSession&) = delete;
  // Keeps the flags that live looks added since the last command (kept_flags.h).
  ~LogSession();

  // Opens a log. On success the new log replaces the old one, flags, steps, Undo levels and
  // selection are dropped, the view shows all records and the path becomes the newest recent file.
  // On failure nothing changes: the previous log stays displayed and the recent files stay as they
  // were. The flags kept for the log (kept_flags.h) come back when they belong to it, as one Undo
  // level; the previous log's flags are kept first.
  [[nodiscard]] OpenResult Open(const std::string& path);
  // Opens several logs as one list in time order (log_set.h), as Open does one; a folder among
  // `paths` stands for every *.pmlog file in it, by name. A single log so named is Open. When a
  // log of the set cannot be read nothing changes and the reason names it. A set is one recent
  // entry, as named, and keeps its flags between sessions under that name, each log's share in
  // a file of its own (kept_flags.h); they come back as one log's do. The folders named are
  // looked at by Refresh for new logs and read anew by Reload.
  [[nodiscard]] OpenResult OpenLogs(const std::vector<std::string>& paths);

  // The flags and steps now, as a flag file holds them.
  SavedFlags SavedFlagsNow() const;
  // Replaces the flags and the steps, one Undo level named `command`; `flags` must lie within the
  // log's records.
  // Whether the view's rows changed.
  bool ReplaceFlags(FlaggedList flags, std::vector<FlagStep> steps, std::string command);

  // The notes on the open log's records (kept and saved with its flags, see kept_flags.h). A
  // set of several logs takes none.
  const RecordNotes& Notes() const { return notes_; }
  // Puts `text` (UTF-8, at most kMostNoteBytes) on `record` of the one log open, or removes its
  // note when empty, and keeps the notes with the flags. No Undo level: notes are no flags.
  void SetNote(uint32_t record, std::string text);
  // The notes of a flag file opened: each goes on its record, replacing a note there; the notes
  // on other records stay, since no Undo brings a note back. How many were taken.
  std::size_t TakeNotes(const std::vector<FlagNote>& notes);

  // Tests every record against the field and the Containing text and flags the matches. In the
  // flagged-only view the rows then grow and the selection stays on the same records.
  [[nodiscard]] FlagResult Flag(int field, std::string_view containingText,
                                const SearchProgress& progress = {}) {
    return ApplyFlag(FlagOperation::kFlag, field, containingText, progress);
  }
  // One flag command (flag_operation.h): Flag, Unflag (the records that pass lose their flag),
  // Keep (the flagged records that do not pass lose it) or Invert (field and text unused). The
  // command becomes the last flag step and the flags before it an Undo level. In the
  // flagged-only view the selection stays on its records where they are still shown, and the
  // focus goes on to the next flagged record after its own when that lost its flag. A cancelled
  // search changes nothing.
  [[nodiscard]] FlagResult ApplyFlag(FlagOperation operation, int field,
                                     std::string_view containingText,
                                     const SearchProgress& progress = {});
  // Puts back the flags and the steps as they were before the last flag command (Flag, Unflag,
  // Keep, Invert, Clear Flags); records appended since then go through the steps put back.
  [[nodiscard]] UndoResult Undo();

  // Shows all records, only the flagged ones or only those without a flag; the selected records
  // stay selected where they are shown and the focus stays on its record (see
  // view_switch_selection.h). Returns the new row count.
  uint32_t SetRowMode(RowMode mode);

  // Moves the flag cursor and selects its row alone. The row to scroll into view, or nothing
  // when the step does not move.
  std::optional<uint32_t> Step(NavigationStep step);

  // F3 / Shift+F3: selects the first flagged record after the focused row (the last one before
  // it), or the first (last) flagged record when no row has the focus, and moves the flag cursor
  // there. The row to scroll into view, or nothing when there is no such flagged record.
  std::optional<uint32_t> StepFromFocus(bool forward);

  // The user selected `row` by hand (click or keys): the flag cursor follows it, onto the row's
  // own flag or between the flags around it, so that ">" goes on to the first flagged record
  // after the row and "<" back to the last one before it.
  void FollowRowChosenByHand(uint32_t row);
  // Whether the flag cursor lies between two flags (after FollowRowChosenByHand) rather than on
  // the flag at FlagCursor().
  bool FlagCursorBetween() const { return cursorBetween_; }

  // Drops every flag and every step, an Undo level. In the flagged-only view the rows go with
  // them. The notes stay: they are no flags.
  void ClearFlags();

  // Looks at the open log's file again; the front end calls it when the change notification
  // (below) fires and once a second for file systems that never notify. Of several logs, the
  // one that ends the list grows it, and a change of any other kind is said (LiveNotice). A log
  // that appeared in an opened folder joins the list's end when its records all come after the
  // list's; one that would fall inside it is said, and waits for Reload. Appended
  // whole records become rows and go through the flag steps since the last Clear in order, in time
  // that follows the records appended; flags, flag cursor and selection are kept. After a shrink no
  // row lies past the file's end and the flags of lost records are gone. A shrink, replacement or
  // removal sets Status(). Nothing happens while a search or a copy runs.
  [[nodiscard]] LiveUpdate Refresh();
  // Opens the same paths again (the logs of an opened folder as it holds them now), flags the
  // new content by the steps in order (the Undo levels, which belong to the old content, are
  // dropped), keeps the row mode and brings `topRow` back to the top of the view where that row
  // still exists (else the last row).
  [[nodiscard]] ReloadResult Reload(uint32_t topRow, const SearchProgress& progress = {});
  LiveStatus Status() const { return status_; }
  // What the status bar says about the logs' files since the last load: LiveStatusText(Status()),
  // or for several logs which one changed and how. Empty when there is nothing to say.
  std::string LiveNotice() const;

  // Follow: the front end reports the user's keys, clicks and scrolling to it and shows the last
  // row when Refresh says so.
  FollowMode& Follow() { return follow_; }
  const FollowMode& Follow() const { return follow_; }

  // What a front end's event loop waits on for change notifications of the open log's file
  // (file_change_watcher.h); -1 when there are none. Taking them says whether to Refresh.
  intptr_t ChangeNotificationHandle() const { return watcher_.NativeHandle(); }
  bool TakeChangeNotifications() { return watcher_.TakeNotifications(); }

  // The clipboard text of the selected rows.
  [[nodiscard]] CopyText CopySelection(uint64_t maxBytes, const CopyProgress& progress = {});

  // Reads the open log in the encoding named (an EncodingChoices() name; empty for Auto, which
  // looks at the log's text) and keeps the choice for its path, so that the log opens so again.
  // An unknown name reads as Auto. The flags stay as they are.
  void ChooseEncoding(const std::string& name);
  // The name chosen for the open log; empty for Auto.
  const std::string& ChosenEncoding() const { return chosenEncoding_; }

  // What a double-click on a cell fills in: nothing for the flag and Time columns or no cell.
  std::optional<CellSearch> SearchForCell(int64_t row, int column) const;

  // "<file name> PelmoraLog", "<first file name> and <n> more PelmoraLog" for several logs, or
  // "PelmoraLog" with nothing open.
  std::string Title() const;

  // The one log open, or the first of several.
  const OpenLog& Log() const { return logs_.First(); }
  // Every log open: record access by row goes through its positions.
  const LogSet& Logs() const { return logs_; }
  bool SeveralLogs() const { return logs_.Several(); }
  bool HasLog() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  const FlaggedList& Flags() const { return flags_; }
  int64_t FlagCursor() const { return flagCursor_; }
  RowMode Mode() const { return rows_.Mode(); }
  uint32_t RowCount() const { return rows_.RowCount(); }
  const std::vector<FlagStep>& Steps() const { return steps_; }
  const FlagHistory& History() const { return history_; }
  bool Busy() const { return busy_; }

  // The row source the list paints from and the list's selection; front ends hand these to their
  // list widget.
  RecordRows& Rows() { return rows_; }
  const RecordRows& Rows() const { return rows_; }
  SelectionController& Selection() { return selection_; }
  const SelectionController& Selection() const { return selection_; }

 private:
  void ShowRows(RowMode mode);
  // Puts the flag cursor on the flag at `position` and selects its row alone.
  std::optional<uint32_t> SelectFlag(uint32_t position);
  bool HasSelectionToKeep() const;
  // Moves the selection of the flagged-only view onto the rows its records take in `merged`, the
  // flags after the merge (a superset of flags_).
  void KeepSelectionThroughMerge(const FlaggedList& merged);
  // The selection as records, whichever rows the view shows; and such a selection put into the
  // rows shown now (records not shown drop out).
  SelectionController SelectedRecords() const;
  void SelectRecords(const SelectionController& records);
  // The row of the view shown now that shows the record at `position`, or the next one shown.
  uint32_t RowShowing(uint32_t position) const;
  // Lets `change` alter the flags; the flag cursor starts again and the flagged-only view's
  // selection stays on its records where they are still shown. Whether the view's rows changed.
  template <typename Change>
  bool ChangeFlags(Change&& change);
  void PushUndoLevel(std::string command);
  // ReplaceFlags without keeping them.
  bool PutFlags(FlaggedList flags, std::vector<FlagStep> steps, std::string command);
  FlagResult RunFlagCommand(FlagOperation operation, int field, std::string_view containingText,
                            const SearchProgress& progress);
  // Loads `path` in place of the open log, which stays when the load fails.
  OpenResult Load(const std::vector<std::string>& paths);
  void RestoreKeptFlags(OpenResult& result);
  // The kept flags of a set: each log's share where its file belongs to it, the records it gained
  // since and the logs new in the set flagged by the steps.
  void RestoreKeptSetFlags(OpenResult& result);
  // Writes the flags and notes into the log's kept file, or removes it when there are none.
  void KeepFlagsNow();
  // The same for a set: each log's share into its file for the set.
  void KeepSetFlagsNow();
  void DropRowsPastEnd();
  // Refresh of one log, and of several: the newest log's new records join the end of the list.
  LiveUpdate RefreshOne();
  LiveUpdate RefreshSet();
  // The logs that `arrived` in the opened folders since the last look join the list's end.
  void JoinNewLogs(LiveUpdate& update, const std::vector<std::string>& arrived);
  // A held log renamed to one of the `arrived` paths is followed to its new name; whether one
  // was.
  bool FollowRenamedLogs(const std::vector<std::string>& arrived);
  // Flags the positions from `from` on, which joined the list's end, by the steps since Clear.
  uint32_t FlagJoinedPositions(uint32_t from);
  // The flags `steps` leave on the records open, starting from none; nothing when cancelled.
  std::optional<FlaggedList> FlagsBySteps(const std::vector<FlagStep>& steps,
                                          const SearchProgress& progress) const;
  void ApplyChosenEncoding();

  LogSet logs_;
  std::string path_;
  std::string setKey_;  // the set as named (RecentSetText); empty when one log was opened alone
  std::string chosenEncoding_;
  FlaggedList flags_;
  RecordNotes notes_;
  std::optional<uint64_t> firstRecordHash_;  // the open log's first record when it was loaded
  int64_t flagCursor_ = -1;
  bool cursorBetween_ = false;
  std::vector<FlagStep> steps_;
  FlagHistory history_;
  RecordRows rows_;
  SelectionController selection_;
  bool busy_ = false;
  bool keptStale_ = false;  // live looks changed the flags since they were last kept
  LiveStatus status_ = LiveStatus::kNone;
  std::string setNotice_;  // which log of a set changed in a way the list does not follow
  LogFolders folders_;
  FollowMode follow_;
  FileChangeWatcher watcher_;
};

}  // namespace pelmora

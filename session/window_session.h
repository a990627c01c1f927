#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logmodel/export_line_writer.h"
#include "logmodel/flag_search.h"
#include "logmodel/go_to.h"
#include "session/cell_menu.h"
#include "session/copy_text.h"
#include "session/list_key.h"
#include "session/log_session.h"
#include "session/session_commands.h"
#include "session/strip_pointer.h"
#include "session/timeline_paint.h"
#include "session/timeline_strip.h"
#include "session/top_value_records.h"
#include "session/top_values_table.h"
#include "session/window_texts.h"
#include "session/window_update.h"

namespace pelmora {

// How often a front end looks at the open log when no notification comes (file systems that
// never notify), and how long it gathers a burst of notifications into one look: a writer
// flushing record by record notifies thousands of times a second, the eye needs far fewer looks.
inline constexpr std::chrono::milliseconds kLiveLookInterval{1000};
inline constexpr std::chrono::milliseconds kNotificationGathering{100};

// The main window's commands, each answered with everything the window must now show
// (WindowUpdate). It owns the log session and is the one place that decides what a command does
// to the rows, the selection, the focus, Follow and the status bar, so that every front end does
// the same; a front end turns its events into these calls and applies the answers.
//
// While a long command runs (its progress dialog lets events through), every other command that
// would change state is refused and the selection does not move; a live look is refused too and
// the front end's next timer tick looks again, once the long command is over.
class WindowSession {
 public:
  WindowSession() = default;
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // The model the list paints from and its selection; front ends hand these to their list.
  LogSession& Session() { return session_; }
  const LogSession& Session() const { return session_; }
  bool Busy() const { return busy_; }

  WindowUpdate Open(const std::string& path);
  // Several logs (or a folder of them) as one list in time order: File > Open with several files,
  // File > Open Folder..., several files dropped or named on the command line.
  WindowUpdate OpenLogs(const std::vector<std::string>& paths);
  // File > recent entry `slot`, as the store holds it now: one log, a set or a folder.
  WindowUpdate OpenRecent(int slot);
  WindowUpdate Flag(int field, std::string_view containingText, const SearchProgress& progress);
  // The records that pass lose their flag.
  WindowUpdate Unflag(int field, std::string_view containingText, const SearchProgress& progress);
  // The flagged records that do not pass lose their flag.
  WindowUpdate Keep(int field, std::string_view containingText, const SearchProgress& progress);
  // Edit > Invert Flags: exactly the records that were not flagged are.
  WindowUpdate InvertFlags();
  // Ctrl+Z: the flags and steps as before the last Flag, Unflag, Keep, Invert or Clear Flags.
  WindowUpdate Undo();
  WindowUpdate SetFlaggedOnly(bool on);
  // Show Unflagged Only: the records without a flag as the rows; it and the flagged-only view
  // exclude each other.
  WindowUpdate SetUnflaggedOnly(bool on);
  WindowUpdate Step(NavigationStep step);
  // F3 (forward) and Shift+F3.
  WindowUpdate StepFromFocus(bool forward);
  WindowUpdate ClearFlags();
  WindowUpdate SelectAll();
  WindowUpdate GoTo(std::string_view text, const ScanProgress& progress);
  WindowUpdate CellDoubleClicked(int64_t row, int column) const;
  // The copy text of the selected rows, at most `maxBytes` long, for the clipboard.
  WindowUpdate Copy(uint64_t maxBytes, const CopyProgress& progress);
  // Writes the chosen records to `path`; a read-only file there is replaced only with kReplace
  // (see ReadOnlyAnswer). The folder of a file written is where the next export starts.
  WindowUpdate Export(ExportChoice choice, ExportFormat format, const std::string& path,
                      const ScanProgress& progress,
                      ReadOnlyTarget readOnly = ReadOnlyTarget::kRefuse);
  // F5: the same paths again (an opened folder as it holds them now); `topRow` is the first row
  // the view shows now.
  WindowUpdate Reload(uint32_t topRow, const SearchProgress& progress);
  // A look at the open log's file (a change notification or the once-a-second timer).
  WindowUpdate LiveLook();
  WindowUpdate SetFollow(bool on);
  // File > Save Flags As...: the flags and steps now into the flag file `path`; a read-only file
  // there is replaced only with kReplace.
  WindowUpdate SaveFlagsAs(const std::string& path,
                           ReadOnlyTarget readOnly = ReadOnlyTarget::kRefuse);
  // File > Open Flags...: the flags and steps of the flag file `path` replace the current ones,
  // one Undo level, when the file is whole and was saved for this log.
  WindowUpdate OpenFlags(const std::string& path);
  // What the Save Flags As dialog offers: the log's name with .pmflags, in the last export folder
  // or else the log's own.
  std::string SuggestedFlagsPath() const;

  // Edit > Note... (window_session_notes.cpp): the prompt for the focused row's record, or a
  // message why there is none; and the answer, which puts the note on the record (an empty
  // text removes it). Notes are for one log open.
  WindowUpdate AskNote() const;
  WindowUpdate AskNoteForRow(int64_t row) const;
  WindowUpdate SetNote(uint32_t record, std::string_view text);

  // A command of View > Encoding (encoding_menu.h): the open log is read in that encoding.
  WindowUpdate ChooseEncoding(int commandId);

  // The user's own moves in the list, after the list has applied them to the selection: a
  // click or drag that left the focus on `focusRow`, a key, a scroll that leaves
  // `lastVisibleRow` the last row in view.
  WindowUpdate RowsChosenByHand();
  WindowUpdate KeyInList(ListKey key);
  WindowUpdate UserScrolled(int64_t lastVisibleRow);

  // The timeline strip above the list (window_session_timeline.cpp): its size in pixels, a click
  // (the bar's first record, as Go to shows it), a drag (the records of the bars touched become
  // the selection), the tooltip, and the pixels of the rows `firstRow` to `lastRow` in view.
  const TimelineStrip& Timeline() const { return timeline_; }
  // View > Timeline, remembered for the next start; and the choice remembered.
  WindowUpdate ShowTimeline(bool on);
  static bool TimelineShownByChoice();
  WindowUpdate ResizeTimeline(int width, int height);
  WindowUpdate TimelineClicked(int x);
  WindowUpdate TimelineDragged(int x1, int x2);
  std::string TimelineTooltip(int x) const { return timeline_.TooltipAt(x); }
  std::optional<std::pair<int, int>> TimelineSpanOfRows(uint32_t firstRow, uint32_t lastRow) const;
  // The left button on the strip, as the window hands it over: a press, the pointer moving
  // with it held, its release (a click or a drag, answered as TimelineClicked or
  // TimelineDragged) and the press dropped when another window takes the mouse. Each answers
  // timelineChanged when the span being chosen must be drawn again.
  WindowUpdate TimelinePressed(int x);
  WindowUpdate TimelineMoved(int x);
  WindowUpdate TimelineReleased(int x);
  WindowUpdate TimelinePressCancelled();
  // The pixels [left, right) a drag under way is choosing; nothing while there is none.
  std::optional<std::pair<int, int>> TimelineDraggedSpan() const {
    return timelinePointer_.DraggedSpan();
  }
  // What to fill to draw the strip (in the size ResizeTimeline gave) while the list shows
  // `rowsInView` rows from `topRow`.
  std::vector<StripRect> TimelinePaint(uint32_t topRow, uint32_t rowsInView) const;

  // View > Top Values (window_session_top_values.cpp): the values of the field at
  // `fieldIndex` in kTopValueFields counted over the records chosen; a double-click on a row
  // flags (kUnflag: unflags) what the field's search for its value finds, as Flag does.
  const TopValuesTable& TopValues() const { return topValues_; }
  TopValueRecords DefaultTopValueRecords() const;
  WindowUpdate CountTopValues(std::size_t fieldIndex, TopValueRecords records,
                              const SearchProgress& progress);
  WindowUpdate TopValueDoubleClicked(std::size_t row, FlagOperation operation,
                                     const SearchProgress& progress);
  // A double-click (or Enter) on `row` as the window sees it: with Ctrl held it unflags, without
  // it flags; and the command whose progress window it shows meanwhile.
  WindowUpdate TopValueDoubleClicked(std::size_t row, bool controlHeld,
                                     const SearchProgress& progress);
  static LongCommand TopValueDoubleClickCommand(bool controlHeld);

  // A list cell's context menu (window_session_cell_menu.cpp): the menu for `row` and `column`,
  // or for the focused row from the keyboard, kept until the next one is asked for; and the
  // choice of its item `item`, which runs the item's flag step as the search controls would.
  const CellMenu& ContextMenu(int64_t row, int column);
  const CellMenu& ContextMenuForFocus();
  // The row the keyboard's menu belongs to (the focused row), for placing it; nothing without.
  std::optional<uint32_t> ContextMenuRow() const { return cellMenuRow_; }
  WindowUpdate ContextMenuChosen(std::size_t item, const SearchProgress& progress);

 private:
  // Follow stays on only while the user's move leaves the focus on the last row.
  void FollowAfterMove(WindowUpdate& update);
  WindowUpdate ShowOpened(const OpenResult& opened);
  WindowUpdate ShowOnly(RowMode filtered, bool on);
  WindowUpdate ShapeFlags(FlagOperation operation, int field, std::string_view containingText,
                          const SearchProgress& progress);
  void ShowFlagsChanged(WindowUpdate& update);
  void RebuildTimeline(WindowUpdate& update);
  void ShowEncoding(WindowUpdate& update) const;

  LogSession session_;
  bool busy_ = false;
  TimelineStrip timeline_;
  int timelineWidth_ = 0;
  int timelineHeight_ = TimelineStrip::kHeight;
  std::chrono::steady_clock::time_point timelineBuilt_{};
  bool timelineStale_ = false;
  StripPointer timelinePointer_;
  TopValuesTable topValues_;
  // Which records the shown table counted: one of the flagged records goes stale with every flag
  // command.
  std::optional<TopValueRecords> topValueRecords_;
  CellMenu cellMenu_;
  std::optional<uint32_t> cellMenuRow_;
};

}  // namespace pelmora

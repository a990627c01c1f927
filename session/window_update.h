#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "logmodel/flag_query.h"

namespace pelmora {

// What happened to the rows of the list.
enum class RowsChange {
  kNone,
  kRepaint,     // the same rows, drawn differently (flags, tint)
  kRearranged,  // new row count or order; the session replaced the selection, the top row stays
  kReset,       // another set of rows: the view starts again at its first row
};

// Where the keyboard goes once the command is done.
enum class FocusTarget { kUnchanged, kList, kContaining };

// How a row to show is brought into view.
enum class ShowRowAs {
  kWithContext,  // in view with a few rows below it, unless it already is
  kTop,          // the first row of the view (as far as the rows below it allow)
};

// What a double-click on a cell puts into the search controls.
struct CellSearch {
  SearchField field = SearchField::kDescription;
  std::string text;  // the cell's text as UTF-8
};

// Edit > Note...: the note of a record to ask for, the answer going to WindowSession::SetNote.
struct NotePrompt {
  uint32_t record = 0;
  std::string title;  // "Note on Record 1,234"
  std::string text;   // the record's note now, UTF-8; empty for none
  // The most UTF-16 units the prompt takes: whatever they are, their UTF-8 fits a note.
  std::size_t mostUnits = 0;
};

// Everything the main window must show after one command, whatever toolkit shows it. A front
// end applies it to its widgets in one function; what is not set stays as it is.
struct WindowUpdate {
  // A long command runs: nothing changed, nothing is to be shown (its progress is in front).
  bool refused = false;

  RowsChange rows = RowsChange::kNone;
  bool selectionChanged = false;      // repaint the selection and the focus
  std::optional<uint32_t> rowToShow;  // bring this row into view
  ShowRowAs showAs = ShowRowAs::kWithContext;
  FocusTarget focus = FocusTarget::kUnchanged;

  std::optional<std::string> result;   // the status bar's result text; empty clears it
  std::optional<std::string> message;  // a message box with this text
  bool statusChanged = false;          // the counts, focus record and live notice follow state
  bool marksChanged = false;           // the flag marks beside the scroll bar
  bool timelineChanged = false;        // repaint the timeline strip's bars
  std::optional<bool> timelineShown;   // View > Timeline: show or hide the strip
  bool topValuesStale = false;         // the open log changed: count an open Top Values again
  bool topValuesChanged = false;       // show the Top Values table's new rows

  std::optional<std::string> title;
  bool recentChanged = false;  // rebuild the recent-files menu
  bool watchChanged = false;   // the change notifications of another file (or none) to wait on
  std::optional<bool> flaggedOnlyChecked;
  std::optional<bool> unflaggedOnlyChecked;
  std::optional<bool> followChecked;
  // View > Encoding: the command to check (encoding_menu.h) and the Auto item's label.
  std::optional<int> encodingChecked;
  std::optional<std::string> automaticEncodingLabel;
  std::optional<CellSearch> searchControls;  // fill the field box and the Containing box
  std::optional<std::string> clipboardText;  // put on the clipboard (UTF-8 copy text)
  std::optional<NotePrompt> notePrompt;      // ask for the note, then call SetNote

  static WindowUpdate Refused() {
    WindowUpdate update;
    update.refused = true;
    return update;
  }
};

}  // namespace pelmora

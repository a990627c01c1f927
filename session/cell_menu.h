#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logmodel/flag_operation.h"

namespace pelmora {

class LogSession;

// One entry of a list cell's context menu, as the front ends show it: the label with its
// mnemonic ('&' before the letter), whether it can be chosen, a separator above it, and the flag
// step it runs, exactly the step the search controls make for that field, text and button.
struct CellMenuItem {
  std::string label;
  bool enabled = true;
  bool separatorBefore = false;
  std::optional<FlagStep> step;
  bool note = false;  // Edit > Note... for the row's record instead of a step

  bool operator==(const CellMenuItem&) const = default;
};

// The context menu of a list cell (a right-click, or the Menu key on the focused row).
//
// On a Thread, Object, Event, IP Address or MessageId cell it offers Flag, Unflag and Keep for
// the cell's value. Elsewhere (Time, Description, the flag column, and the keyboard, which has
// no column) it offers Flag for each of the row's values of those five fields: the wish from
// there is "flag what goes with this row", while Unflag and Keep take away flags by one value the
// user aims at, which its own cell offers. An empty IP Address or MessageId is offered nowhere
// (an empty cell falls back to the row's values). A row that has a MessageId also offers Trace
// This Message. A row whose record the file no longer holds (another program cut the log) offers
// nothing but a disabled notice saying so. With one log open every row offers its Note... last.
class CellMenu {
 public:
  CellMenu() = default;
  // `column` is a ListColumn, or -1 for the keyboard's menu.
  static CellMenu For(const LogSession& session, int64_t row, int column);

  const std::vector<CellMenuItem>& Items() const { return items_; }
  bool Empty() const { return items_.empty(); }
  // The step of an enabled item; nothing for a notice or an index out of range.
  std::optional<FlagStep> StepOf(std::size_t item) const;
  // Whether item `item` is the Note... item.
  bool IsNote(std::size_t item) const { return item < items_.size() && items_[item].note; }

 private:
  std::vector<CellMenuItem> items_;
};

}  // namespace pelmora

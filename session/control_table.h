#pragma once

#include <array>
#include <string_view>

namespace pelmora {

namespace control {
inline constexpr int kRecordList = 1000;
inline constexpr int kFieldCombo = 1001;
inline constexpr int kContainingEdit = 1002;
inline constexpr int kFlagButton = 1003;
inline constexpr int kFlaggedOnlyCheck = 1004;
inline constexpr int kFirstFlagged = 1005;
inline constexpr int kPreviousFlagged = 1006;
inline constexpr int kNextFlagged = 1007;
inline constexpr int kLastFlagged = 1008;
inline constexpr int kClearFlags = 1009;
}  // namespace control

// One control of the main window: its number (the same in every front end and in the Windows
// resource script) and its text with the '&' before its mnemonic. A box without a text of its
// own takes the mnemonic of the label before it (`label`).
struct ControlSpec {
  int id = 0;
  std::string_view text;
  std::string_view label;
};

// The controls in the order Tab visits them, which is the order they are laid out in: left to
// right along the first row, then the second row, then the list below. Alt with a mnemonic
// reaches each one from anywhere in the window (the menus take F, E, V and H).
inline constexpr std::array<ControlSpec, 10> kControlsInTabOrder = {{
    {control::kFieldCombo, "", "F&lag :"},
    {control::kContainingEdit, "", "Co&ntaining"},
    {control::kFlagButton, "Fla&g", ""},
    {control::kClearFlags, "&Clear Flags", ""},
    {control::kFlaggedOnlyCheck, "&Show Flagged Items Only", ""},
    {control::kFirstFlagged, "|<", ""},
    {control::kPreviousFlagged, "<", ""},
    {control::kNextFlagged, ">", ""},
    {control::kLastFlagged, ">|", ""},
    {control::kRecordList, "", ""},
}};

}  // namespace pelmora

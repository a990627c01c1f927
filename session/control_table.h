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
inline constexpr int kUnflagButton = 1011;  // 1010 is the Windows status bar's
inline constexpr int kKeepButton = 1012;
inline constexpr int kUnflaggedOnlyCheck = 1013;
// Made at run time above the list, outside the dialog template and the tab order.
inline constexpr int kTimelineStrip = 1014;
}  // namespace control

// A place in the window's design, in dialog units (a quarter of the font's average character
// width across, an eighth of its height down), so that the layout grows with the font and the DPI.
struct DialogRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The client area the window opens with, and the least it may be made: narrower, the Keep and Clear
// Flags buttons would leave the window; lower, the list would show no row. The least width fits
// an 800-pixel screen at the usual font, so the flag buttons share the width with the Containing
// box and Clear Flags stands in the second row, below Keep.
inline constexpr DialogRect kWindowClientDu{0, 0, 606, 314};
inline constexpr DialogRect kMinimumClientDu{0, 0, 456, 100};

// The field box is wide enough for its longest name ("UbeBlock Reject/Delete") with the arrow.
//
// One control of the main window: its number (the same in every front end and in the Windows
// resource script), its text with the '&' before its mnemonic and its place. A box without a text
// of its own takes the mnemonic of the label before it (`label`, placed at `labelRect`).
struct ControlSpec {
  int id = 0;
  std::string_view text;
  std::string_view label;
  DialogRect rect;
  DialogRect labelRect;
};

// The controls in the order Tab visits them, which is the order they are laid out in: left to
// right along the first row, then the second row, then the list below. Alt with a mnemonic
// reaches each one from anywhere in the window (the menus take F, E, V and H).
inline constexpr std::array<ControlSpec, 13> kControlsInTabOrder = {{
    {control::kFieldCombo, "", "F&lag :", {43, 7, 104, 14}, {7, 7, 30, 14}},
    {control::kContainingEdit, "", "Co&ntaining", {196, 7, 104, 14}, {151, 7, 42, 14}},
    {control::kFlagButton, "Fla&g", "", {304, 7, 46, 14}, {}},
    {control::kUnflagButton, "&Unflag", "", {353, 7, 46, 14}, {}},
    {control::kKeepButton, "&Keep", "", {402, 7, 46, 14}, {}},
    {control::kUnflaggedOnlyCheck, "Show Unflagged &Only", "", {7, 25, 140, 10}, {}},
    {control::kFlaggedOnlyCheck, "&Show Flagged Items Only", "", {151, 25, 104, 10}, {}},
    {control::kFirstFlagged, "|<", "", {272, 23, 20, 14}, {}},
    {control::kPreviousFlagged, "<", "", {294, 23, 20, 14}, {}},
    {control::kNextFlagged, ">", "", {316, 23, 20, 14}, {}},
    {control::kLastFlagged, ">|", "", {339, 23, 20, 14}, {}},
    {control::kClearFlags, "&Clear Flags", "", {398, 23, 50, 14}, {}},
    {control::kRecordList, "", "", {7, 45, 592, 262}, {}},
}};

}  // namespace pelmora

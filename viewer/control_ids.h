#pragma once

// Numbers of the main window's controls and commands. They are the window's public contract: the
// tests find controls by the "controlId" property and actions by the "commandId" property.
namespace control_id {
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
}  // namespace control_id

namespace command_id {
inline constexpr int kFileOpen = 57601;
inline constexpr int kEditCopy = 57634;
inline constexpr int kExit = 57665;
inline constexpr int kFileExport = 32790;
inline constexpr int kEditSelectAll = 57642;
inline constexpr int kEditFind = 57636;
inline constexpr int kGoTo = 32791;
inline constexpr int kNextFlaggedAfterFocus = 32792;
inline constexpr int kPreviousFlaggedBeforeFocus = 32793;
inline constexpr int kHelpContents = 57670;
inline constexpr int kFirstRecentFile = 32778;  // slot n is kFirstRecentFile + n
inline constexpr int kViewFollow = 32800;
inline constexpr int kViewReload = 32801;
inline constexpr int kAbout = 16;  // the low four bits are ignored
}  // namespace command_id

// Dynamic property names carrying the numbers above.
inline constexpr char kControlIdProperty[] = "controlId";
inline constexpr char kCommandIdProperty[] = "commandId";

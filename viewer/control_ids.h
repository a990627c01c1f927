#pragma once

#include "session/command_table.h"
#include "session/control_table.h"

// Numbers of the main window's controls and commands, as the session's tables give them. They
// are the window's public contract: the tests find controls by the "controlId" property and
// actions by the "commandId" property.
namespace control_id {
inline constexpr int kRecordList = pelmora::control::kRecordList;
inline constexpr int kFieldCombo = pelmora::control::kFieldCombo;
inline constexpr int kContainingEdit = pelmora::control::kContainingEdit;
inline constexpr int kFlagButton = pelmora::control::kFlagButton;
inline constexpr int kFlaggedOnlyCheck = pelmora::control::kFlaggedOnlyCheck;
inline constexpr int kFirstFlagged = pelmora::control::kFirstFlagged;
inline constexpr int kPreviousFlagged = pelmora::control::kPreviousFlagged;
inline constexpr int kNextFlagged = pelmora::control::kNextFlagged;
inline constexpr int kLastFlagged = pelmora::control::kLastFlagged;
inline constexpr int kClearFlags = pelmora::control::kClearFlags;
}  // namespace control_id

namespace command_id {
inline constexpr int kFileOpen = pelmora::command::kFileOpen;
inline constexpr int kEditCopy = pelmora::command::kEditCopy;
inline constexpr int kExit = pelmora::command::kExit;
inline constexpr int kFileExport = pelmora::command::kFileExport;
inline constexpr int kEditSelectAll = pelmora::command::kEditSelectAll;
inline constexpr int kEditFind = pelmora::command::kEditFind;
inline constexpr int kGoTo = pelmora::command::kGoTo;
inline constexpr int kNextFlaggedAfterFocus = pelmora::command::kNextFlaggedAfterFocus;
inline constexpr int kPreviousFlaggedBeforeFocus = pelmora::command::kPreviousFlaggedBeforeFocus;
inline constexpr int kHelpContents = pelmora::command::kHelpContents;
inline constexpr int kFirstRecentFile = pelmora::command::kFirstRecentFile;
inline constexpr int kViewFollow = pelmora::command::kViewFollow;
inline constexpr int kViewReload = pelmora::command::kViewReload;
inline constexpr int kHelpAbout = pelmora::command::kHelpAbout;
inline constexpr int kAbout = 16;  // the system menu's About; the low four bits are ignored
}  // namespace command_id

// Dynamic property names carrying the numbers above.
inline constexpr char kControlIdProperty[] = "controlId";
inline constexpr char kCommandIdProperty[] = "commandId";

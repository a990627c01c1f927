#pragma once

// Numbers of the Windows program's resources, controls and commands, shared by the resource script
// and the code (the resource compiler reads only #define). The control and command numbers are
// the same as the Qt window's (viewer/control_ids.h): tools and tests find controls by them.

#define IDD_ABOUTBOX 100
#define IDD_PELMORALOG_DIALOG 102
#define IDD_PROGRESS 103
#define IDI_PELMORALOG 104
#define IDR_MAINMENU 129
#define IDB_FLAGS 130
#define IDR_ACCELERATORS 131
#define IDD_GOTO 105
#define IDD_EXPORT 106
#define IDD_TOP_VALUES 107
#define IDD_NOTE 108

#define IDC_STATIC (-1)
#define IDC_RECORD_LIST 1000
#define IDC_FIELD_COMBO 1001
#define IDC_CONTAINING 1002
#define IDC_FLAG 1003
#define IDC_FLAGGED_ONLY 1004
#define IDC_FIRST_FLAGGED 1005
#define IDC_PREVIOUS_FLAGGED 1006
#define IDC_NEXT_FLAGGED 1007
#define IDC_LAST_FLAGGED 1008
#define IDC_CLEAR_FLAGS 1009
#define IDC_STATUS_BAR 1010
#define IDC_UNFLAG 1011
#define IDC_KEEP 1012
#define IDC_UNFLAGGED_ONLY 1013
#define IDC_TIMELINE_STRIP 1014

#define IDC_PROGRESS_TEXT 1100
#define IDC_PROGRESS_BAR 1101
#define IDC_ABOUT_ICON 1200
#define IDC_ABOUT_VERSION 1201
#define IDC_ABOUT_TEXT 1202
#define IDC_GOTO_TARGET 1300
#define IDC_GOTO_PROBLEM 1301
#define IDC_NOTE_TEXT 1330
#define IDC_EXPORT_FLAGGED 1310
#define IDC_EXPORT_SELECTED 1311
#define IDC_EXPORT_FORMAT 1312
#define IDC_EXPORT_PATH 1313
#define IDC_EXPORT_BROWSE 1314
#define IDC_EXPORT_ALL 1315
#define IDC_TOP_VALUES_FIELD 1320
#define IDC_TOP_VALUES_RECORDS 1321
#define IDC_TOP_VALUES_TABLE 1322
#define IDC_TOP_VALUES_SUMMARY 1323
#define IDC_TOP_VALUES_COPY 1324

#define ID_FILE_OPEN 57601
#define ID_FILE_OPEN_FOLDER 32805
#define ID_FILE_EXIT 57665
#define ID_EDIT_COPY 57634
#define ID_EDIT_FIND 57636
#define ID_EDIT_SELECT_ALL 57642
#define ID_EDIT_UNDO 57643
#define ID_HELP_CONTENTS 57670
#define ID_FILE_EXPORT 32790
#define ID_FILE_OPEN_FLAGS 32784
#define ID_FILE_SAVE_FLAGS_AS 32785
#define ID_EDIT_GOTO 32791
#define ID_NEXT_FLAGGED 32792
#define ID_PREVIOUS_FLAGGED 32793
#define ID_EDIT_INVERT_FLAGS 32794
#define ID_EDIT_NOTE 32806
#define ID_VIEW_FOLLOW 32800
#define ID_VIEW_RELOAD 32801
#define ID_VIEW_TIMELINE 32803
#define ID_VIEW_TOP_VALUES 32804
#define ID_HELP_ABOUT 32802
#define ID_FILE_MRU_FIRST 32778
#define ID_FILE_MRU_LAST 32782
#define IDM_ABOUTBOX 16

// The record list's window class, named in the dialog template.
#define PELMORA_RECORD_LIST_CLASS "PelmoraRecordList"

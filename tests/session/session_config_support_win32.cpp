// The session stores recent files and the window placement: its tests get the settings tests'
// private store, one per test.
#include "settings/temp_config_support_win32.cpp"

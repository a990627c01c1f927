// Log files with known records, written with the core tests' helper.
#include "logmodel/log_file_support.cpp"

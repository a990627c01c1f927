#pragma once

#include <string>

#include "session/number_text.h"

namespace pelmora {

class LogSession;

// The two parts of the status bar that follow the session's state: the focused row's record and
// its Time, and the counts of records, flags and selected rows.
struct StatusLine {
  std::string focus;
  std::string counts;
};

// The status bar's texts for the session as it is now (see FocusText and CountsText).
StatusLine StatusLineOf(const LogSession& session, const DigitGrouping& grouping);

}  // namespace pelmora

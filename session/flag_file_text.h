#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "session/log_session.h"

namespace pelmora {

// "1,204 records flagged by 2 searches"
std::string FlaggedBySearchesText(uint64_t flagged, uint64_t searches);

// What opening a log says about the flags kept for it: that they came back ("Flags restored:
// ... Ctrl+Z drops them."), that a damaged kept file was ignored, or nothing.
std::string KeptFlagsNotice(const LogSession& session, const OpenResult& opened);

// Two status notices one after the other; either may be empty.
std::string JoinedNotices(std::string first, std::string_view second);

// "Flags saved to today.pmflags: 1,204 records flagged by 2 searches." (", 3 notes" before the
// full stop when there are notes).
std::string FlagsSavedText(const std::string& path, uint64_t flagged, uint64_t searches,
                           std::size_t notes = 0);
// "Flags opened from today.pmflags: 1,204 records flagged by 2 searches. Ctrl+Z drops them."
// (the notes as above; Ctrl+Z leaves them).
std::string FlagsOpenedText(const std::string& path, uint64_t flagged, uint64_t searches,
                            std::size_t notes = 0);

}  // namespace pelmora

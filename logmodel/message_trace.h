#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "logmodel/flag_search.h"
#include "logmodel/flagged_list.h"
#include "logmodel/text_encoding.h"

namespace pelmora {

class OpenLog;

// Tracing a message follows it through the SMTP conversation that carried it. The server writes
// a conversation on one worker thread, from the connection's opening (event 100) to its closing
// (event 106), and a thread serves one connection at a time. So a trace flags every record whose
// MessageId is the message's (matched whole, as the MessageId search does) and, for each of
// them, the records of the same Thread Id after it up to and including the thread's closing
// event; it stops before the thread's next opening event (a new connection: the close was never
// written) and after kTraceWindowSeconds past the record it started from, so that a thread that
// never closes does not flag the rest of the log. Each hit costs at most the records of that
// window, never the whole log.
inline constexpr int32_t kConnectionOpenedEvent = 100;
inline constexpr int32_t kConnectionClosedEvent = 106;
inline constexpr uint32_t kTraceWindowSeconds = 600;

// The records the trace of `messageId` (UTF-8 as typed) flags in the log, read in its encoding;
// nothing when `progress` cancelled the search for the message. An empty `messageId` traces
// nothing. Records the file no longer
// holds (another program cut it) end the trace there.
std::optional<FlaggedList> TraceMessage(const OpenLog& log, std::string_view messageId,
                                        const SearchProgress& progress = {}, unsigned threads = 0);

}  // namespace pelmora

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "logmodel/flag_query.h"
#include "logmodel/flagged_list.h"
#include "logmodel/log_record.h"

namespace pelmora {

class OpenLog;

// Reports progress (records tested so far); returning false cancels the search.
using SearchProgress = std::function<bool(uint64_t recordsTested)>;

// Indices of the matching records among records[0, count), ascending. std::nullopt only when
// `progress` cancelled the search.
std::optional<std::vector<uint32_t>> FlagSearch(const LogRecord* records, uint32_t count,
                                                const FlagQuery& query,
                                                const SearchProgress& progress = {});

// The records among records[0, count) that any of `queries` flags, each once, ascending: what a
// followed log keeps of its appended records.
std::vector<uint32_t> FlagAnyOf(const LogRecord* records, uint32_t count,
                                const std::vector<FlagQuery>& queries);

// The same search over the records of an open log, read from its file in chunks rather than
// through the mapping (record_chunk_reader.h), with the same result as the search over
// log.Records(). Only the records counted at load are tested, even if the file has grown since;
// records that the file has lost since read as zeros. The log is split among `threads` threads
// (0: DefaultSearchThreads()), each reading its own part; progress comes on the calling thread,
// after every chunk or every few milliseconds.
std::optional<std::vector<uint32_t>> FlagSearch(const OpenLog& log, const FlagQuery& query,
                                                const SearchProgress& progress = {},
                                                unsigned threads = 0);

// The same search, collected as a compact set (flagged_list.h) rather than a list of indices:
// each thread gathers its part into a set of its own, so the search never holds more than about
// a bit per record, and "All Entries" is one run per 65,536 records without reading the file.
std::optional<FlaggedList> FlagSearchSet(const OpenLog& log, const FlagQuery& query,
                                         const SearchProgress& progress = {}, unsigned threads = 0);

// The name of the environment variable that sets DefaultSearchThreads (1 to 256), for
// measurements; without it every hardware thread searches.
inline constexpr const char* kSearchThreadsVariable = "PELMORA_SEARCH_THREADS";
unsigned DefaultSearchThreads();

}  // namespace pelmora

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "logmodel/flag_query.h"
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

// The same search over the records of an open log, read from its file in chunks rather than
// through the mapping (record_chunk_reader.h), with the same result as the search over
// log.Records(). Only the records counted at load are tested, even if the file has grown since;
// records that the file has lost since read as zeros. Progress comes after every chunk.
std::optional<std::vector<uint32_t>> FlagSearch(const OpenLog& log, const FlagQuery& query,
                                                const SearchProgress& progress = {});

}  // namespace pelmora

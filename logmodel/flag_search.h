#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logmodel/log_record.h"

namespace pelmora {

class OpenLog;

// The field combo's entries; the index is the search field.
enum class SearchField : int {
  kAllEntries = 0,
  kThreadId = 1,
  kObjectId = 2,
  kEventId = 3,
  kIpAddress = 4,
  kMessageId = 5,
  kDescription = 6,
  kUbeBlock = 7,
};

inline constexpr std::array<std::string_view, 8> kSearchFieldNames = {
    "All Entries", "Thread Id", "Object Id",   "Event Id",
    "IP Address",  "MessageId", "Description", "UbeBlock Reject/Delete"};

// What one press of "Flag" searches for.
struct FlagQuery {
  int field = static_cast<int>(SearchField::kDescription);  // 0..7; anything else never matches
  std::string text;                                         // the containing text in lower case
  int32_t number = 0;  // the containing text read as atol reads it
};

FlagQuery MakeFlagQuery(int field, std::string_view containingText);

// The plain rule for one record; the reference the fast search must agree with.
bool RecordMatches(const LogRecord& record, const FlagQuery& query);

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

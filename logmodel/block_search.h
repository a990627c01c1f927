#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "logmodel/flag_query.h"
#include "logmodel/log_record.h"

namespace pelmora {

// Appends the indices of the matches among block[0, size), numbered from `firstIndex`.
// `slackAfter`: the bytes after the block's last record may be read (another record of the same
// file, or padding), so the scanners need not bound their reads there.
using BlockTest = std::function<void(const LogRecord* block, uint32_t size, uint64_t firstIndex,
                                     bool slackAfter, std::vector<uint32_t>& found)>;

// How one query is tested, prepared once per search and applied block after block: the fastest
// test that gives the plain rule's answer for this field, text and locale.
struct BlockSearch {
  BlockTest test;
  bool readsRecords = true;  // false when the answer does not depend on the records' bytes
  bool matchesAll = false;   // every record matches
};

// Reads the current C locale; the test keeps what it learnt, so build one per search.
BlockSearch MakeBlockSearch(const FlagQuery& query);

}  // namespace pelmora

#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "cli/block_writer.h"
#include "logmodel/record_statistics.h"
#include "logmodel/text_encoding.h"

namespace pelmora {

// Writes what `pmlog stats` prints of `statistics`: in `format` "text" COUNT<TAB>VALUE lines,
// in "csv" a header and Count,Value rows (RFC 4180), in "jsonl" one {"count":N,"value":...}
// object per line; the most frequent values first (at most `top`, 0: all), the time buckets all
// and in time order. Text values are read in `encoding`: csv and jsonl are UTF-8, the text
// lines are as dump's, control characters in their visible form. Notes about approximate or
// uncounted records go to `err`.
void WriteStatistics(const RecordStatistics& statistics, StatisticKey key, uint64_t top,
                     std::string_view format, const TextEncoding& encoding, BlockWriter& writer,
                     std::FILE* err);

}  // namespace pelmora

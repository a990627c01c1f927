/*
 * Runs a FlagQuery over a log's records and returns the matching record indices in ascending
 * order, as a vector or a FlaggedList. MakeBlockSearch turns the query into a block test. The
 * in-memory overload feeds that test blocks of 262,144 records and reports progress after each
 * block. The OpenLog overloads split the records into ranges that ScanLogFile scans, then join the
 * per-range matches in range order. A progress callback returning false cancels the search, which
 * then yields nothing. A kNoThreads outcome repeats the scan over a single range.
 */
#include "logmodel/flag_search.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <thread>

#include "logmodel/block_search.h"
#include "logmodel/flagged_list_builder.h"
#include "logmodel/open_log.h"
#include "logmodel/parallel_scan.h"

namespace pelmora {

namespace {

constexpr uint32_t kProgressInterval = 1u << 18;

// When the search matches all records, every index will land in the result, so the whole count is
// reserved at once.
std::vector<uint32_t> EmptyResult(const BlockSearch& search, uint32_t count) {
  std::vector<uint32_t> found;
  if (search.matchesAll) {
    found.reserve(count);
  }
  return found;
}

}  // namespace

std::optional<std::vector<uint32_t>> FlagSearch(const LogRecord* records, uint32_t count,
                                                const FlagQuery& query,
                                                const SearchProgress& progress) {
  // An empty log returns no matches without calling `progress`.
  if (count == 0) {
    return std::vector<uint32_t>{};
  }
  BlockSearch search = MakeBlockSearch(query);
  std::vector<uint32_t> found = EmptyResult(search, count);
  uint64_t begin = 0;
  while (begin < count) {
    // Kept in 64 bits so begin plus the interval cannot wrap for counts near the 32-bit limit.
    const uint64_t end = std::min<uint64_t>(count, begin + kProgressInterval);
    // Inside the mapping every block but the last is followed by the next record.
    search.test(records + begin, static_cast<uint32_t>(end - begin), begin, end < count, found);
    begin = end;
    // `progress` receives the number of records done so far; false from it cancels.
    if (progress && !progress(begin)) {
      return std::nullopt;
    }
  }
  return found;
}

std::vector<uint32_t> FlagAnyOf(const LogRecord* records, uint32_t count,
                                const std::vector<FlagQuery>& queries) {
  std::vector<uint32_t> passing;
  for (const FlagQuery& query : queries) {
    const std::optional<std::vector<uint32_t>> found = FlagSearch(records, count, query);
    if (!found || found->empty()) {
      continue;
    }
    std::vector<uint32_t> merged;
    merged.reserve(passing.size() + found->size());
    std::set_union(passing.begin(), passing.end(), found->begin(), found->end(),
                   std::back_inserter(merged));
    passing.swap(merged);
  }
  return passing;
}

std::optional<std::vector<uint32_t>> FlagSearch(const OpenLog& log, const FlagQuery& query,
                                                const SearchProgress& progress, unsigned threads) {
  const uint32_t count = log.RecordCount();
  const BlockSearch search = MakeBlockSearch(query);
  // An empty log, or a search that reads no records, goes through the in-memory overload and needs
  // no file scan.
  if (count == 0 || !search.readsRecords) {
    return FlagSearch(log.Records(), count, query, progress);
  }
  ScanRanges ranges = ScanRanges::Split(count, threads == 0 ? DefaultSearchThreads() : threads);
  for (;;) {
    // The parts are rebuilt on each attempt, so a repeated scan starts from nothing.
    std::vector<std::vector<uint32_t>> parts(ranges.Size());
    const ScanOutcome outcome =
        ScanLogFile(log, search.test, ranges, progress,
                    [&parts](std::size_t range, const std::vector<uint32_t>& matches) {
                      parts[range].insert(parts[range].end(), matches.begin(), matches.end());
                    });
    if (outcome == ScanOutcome::kCancelled) {
      return std::nullopt;
    }
    // When the scan reports kNoThreads, it is repeated over one range.
    if (outcome == ScanOutcome::kNoThreads) {
      ranges = ScanRanges::Split(count, 1);
      continue;
    }
    // The ranges follow each other, so their matches in range order are ascending.
    std::size_t total = 0;
    for (const std::vector<uint32_t>& part : parts) {
      total += part.size();
    }
    // The first part is moved rather than copied. Each later part is freed as soon as it has been
    // appended, which keeps the peak near one copy of the matches.
    std::vector<uint32_t> found = std::move(parts.front());
    found.reserve(total);
    for (std::size_t r = 1; r < parts.size(); ++r) {
      found.insert(found.end(), parts[r].begin(), parts[r].end());
      std::vector<uint32_t>().swap(parts[r]);
    }
    return found;
  }
}

std::optional<FlaggedList> FlagSearchSet(const OpenLog& log, const FlagQuery& query,
                                         const SearchProgress& progress, unsigned threads) {
  const uint32_t count = log.RecordCount();
  const BlockSearch search = MakeBlockSearch(query);
  FlaggedList found;
  if (count == 0) {
    return found;
  }
  // Without record reads the answer is all records or none. Progress is still reported once with
  // the full count, so a cancel is honoured.
  if (!search.readsRecords) {
    if (search.matchesAll) {
      found.AddRange(0, count);
    }
    if (progress && !progress(count)) {
      return std::nullopt;
    }
    return found;
  }
  ScanRanges ranges = ScanRanges::Split(count, threads == 0 ? DefaultSearchThreads() : threads);
  for (;;) {
    std::vector<FlaggedListBuilder> parts(ranges.Size());
    const ScanOutcome outcome =
        ScanLogFile(log, search.test, ranges, progress,
                    [&parts](std::size_t range, const std::vector<uint32_t>& matches) {
                      parts[range].Append(matches);
                    });
    if (outcome == ScanOutcome::kCancelled) {
      return std::nullopt;
    }
    if (outcome == ScanOutcome::kNoThreads) {
      ranges = ScanRanges::Split(count, 1);
      continue;
    }
    // Ranges end on group boundaries: each part adds whole groups after the ones before.
    found = parts.front().Finish();
    for (std::size_t r = 1; r < parts.size(); ++r) {
      // MergeList adds each range's groups to those already gathered.
      found.MergeList(parts[r].Finish());
    }
    return found;
  }
}

// Takes the environment variable only when it is a whole decimal number from 1 to 256: "8" gives
// 8, while "8x" or "0" fall back to the hardware count. hardware_concurrency may return 0, hence
// the minimum of 1.
unsigned DefaultSearchThreads() {
  constexpr unsigned long kMaxThreads = 256;
  if (const char* value = std::getenv(kSearchThreadsVariable)) {
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(value, &end, 10);
    if (end != value && *end == '\0' && parsed >= 1 && parsed <= kMaxThreads) {
      return static_cast<unsigned>(parsed);
    }
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace pelmora

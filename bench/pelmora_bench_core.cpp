// Core benchmarks: loading, flag search per field (through the mapping, by reading the file in
// chunks, in heap memory) and the flagged list's merge.
// Environment: PELMORA_BENCH_MIB (size of the generated demo log, default 1024),
// PELMORA_BENCH_LOG (use this log instead), PELMORA_BENCH_DIR (where generated logs live).

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_log_files.h"
#include "logmodel/description_scanner.h"
#include "logmodel/flag_search.h"
#include "logmodel/flagged_list.h"
#include "logmodel/open_log.h"

namespace pelmora::bench {
namespace {

// An unset PELMORA_BENCH_MIB, a value that does not parse as a decimal number (strtoull gives 0)
// and an explicit 0 all fall back to 1024, so a bad value never asks for an empty demo log.
uint64_t DemoMebibytes() {
  const char* value = std::getenv("PELMORA_BENCH_MIB");
  const uint64_t parsed = value ? std::strtoull(value, nullptr, 10) : 0;
  return parsed > 0 ? parsed : 1024;
}

// The demo log, mapped once for every search benchmark.
const OpenLog& DemoLog() {
  // The lambda runs only on the first call, so every search benchmark shares one load and mapping.
  // A failed load ends the whole process with exit code 1, because callers take a reference that
  // has to refer to a loaded log.
  static const std::unique_ptr<OpenLog> log = [] {
    auto opened = std::make_unique<OpenLog>();
    const std::string path = DemoLogPath(DemoMebibytes());
    if (path.empty() || !opened->LoadRecords(path.c_str())) {
      std::fprintf(stderr, "cannot prepare the demo log\n");
      std::exit(1);
    }
    return opened;
  }();
  return *log;
}

// The same records in anonymous memory, to tell the scan's cost from the cost of the mapping.
const std::vector<LogRecord>& DemoRecordsInMemory() {
  // Copies every record out of the mapping once and keeps the copy until exit. Its first use also
  // triggers DemoLog's load if no benchmark has done that yet.
  static const std::vector<LogRecord> copy(DemoLog().Records(),
                                           DemoLog().Records() + DemoLog().RecordCount());
  return copy;
}

// The query is built once, outside the timed loop, so each iteration times one full FlagSearch
// over `count` records. An empty result counts as zero matches, and the counter reports the last
// iteration's count.
void SearchRecords(benchmark::State& state, const LogRecord* records, uint32_t count, int field,
                   const char* text) {
  const FlagQuery query = MakeFlagQuery(field, text);
  std::size_t matches = 0;
  for (auto _ : state) {
    const auto found = FlagSearch(records, count, query);
    matches = found ? found->size() : 0;
    benchmark::DoNotOptimize(matches);
  }
  // Reported bytes are iterations × records × kRecordSize. For example, 3 iterations over 1,000
  // records report the size of 3,000 records.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * count * kRecordSize);
  state.counters["matches"] = static_cast<double>(matches);
}

void BM_FlagSearchMapped(benchmark::State& state, int field, const char* text) {
  SearchRecords(state, DemoLog().Records(), DemoLog().RecordCount(), field, text);
}

// The first search of a freshly loaded log, as `pmlog flag` and a new window run it: a new
// OpenLog per iteration (its 0.25 ms load counts), searched through the mapping or by reading the
// file in chunks.
void SearchFreshLog(benchmark::State& state, bool throughMapping, int field, const char* text) {
  const std::string path = DemoLogPath(DemoMebibytes());
  const FlagQuery query = MakeFlagQuery(field, text);
  std::size_t matches = 0;
  uint32_t count = 0;
  for (auto _ : state) {
    // The OpenLog lives inside the timed loop, so every iteration pays for the load, the search
    // and the unmapping when `log` goes out of scope at the end of the iteration.
    OpenLog log;
    if (!log.LoadRecords(path.c_str())) {
      state.SkipWithError("LoadRecords failed");
      return;
    }
    count = log.RecordCount();
    // The pointer overload scans the mapped records. The OpenLog overload is the path
    // BM_FlagSearchFile times.
    const auto found =
        throughMapping ? FlagSearch(log.Records(), count, query) : FlagSearch(log, query);
    matches = found ? found->size() : 0;
    benchmark::DoNotOptimize(matches);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * count * kRecordSize);
  state.counters["matches"] = static_cast<double>(matches);
}

void BM_FlagSearchFile(benchmark::State& state, int field, const char* text) {
  SearchFreshLog(state, false, field, text);
}

void BM_FlagSearchMappedFresh(benchmark::State& state, int field, const char* text) {
  SearchFreshLog(state, true, field, text);
}

// The same query over the heap copy. Set beside BM_FlagSearchMapped, it separates the scan's cost
// from the cost of the mapping.
void BM_FlagSearchInMemory(benchmark::State& state, int field, const char* text) {
  const std::vector<LogRecord>& records = DemoRecordsInMemory();
  SearchRecords(state, records.data(), static_cast<uint32_t>(records.size()), field, text);
}

// The plain rule record by record: what the fast search is measured against.
void BM_PlainRuleInMemory(benchmark::State& state, int field, const char* text) {
  const std::vector<LogRecord>& records = DemoRecordsInMemory();
  const FlagQuery query = MakeFlagQuery(field, text);
  std::size_t matches = 0;
  for (auto _ : state) {
    matches = 0;
    for (const LogRecord& record : records) {
      // Applies the rule to one record at a time, with no batching, so every record pays the
      // per-record call. It is registered with two fixed iterations because a pass is slow.
      matches += RecordMatches(record, query);
    }
    benchmark::DoNotOptimize(matches);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * records.size() * kRecordSize);
  state.counters["matches"] = static_cast<double>(matches);
}

void BM_DescriptionKernel(benchmark::State& state, DescriptionScanner::Kernel kernel) {
  // The skip comes before the records are touched, so an unsupported kernel does not trigger the
  // demo log load.
  if (!DescriptionScanner::KernelSupported(kernel)) {
    state.SkipWithError("kernel not supported on this CPU");
    return;
  }
  const std::vector<LogRecord>& records = DemoRecordsInMemory();
  // The needle is folded under the locale that main sets from the environment before any benchmark
  // runs.
  const FoldedNeedle needle = FoldedNeedle::ForCurrentLocale("spam");
  const DescriptionScanner scanner(needle, kernel);
  std::size_t matches = 0;
  for (auto _ : state) {
    matches = 0;
    // Written as i + 1 < size rather than i < size - 1, so an empty vector gives no unsigned
    // wrap-around. The last record's description is not scanned.
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
      matches += scanner.Scan(records[i].description);
    }
    benchmark::DoNotOptimize(matches);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * records.size() * kRecordSize);
  state.counters["matches"] = static_cast<double>(matches);
}

// Loading maps the file and reads record 0: the same cost for any size.
void BM_LoadSparse(benchmark::State& state) {
  const uint64_t gibibytes = static_cast<uint64_t>(state.range(0));
  // range(0) is in GiB. Integer division by kRecordSize gives the record count, dropping any
  // partial record.
  const std::string path = SparseLogPath(gibibytes * 1024 * 1024 * 1024 / kRecordSize);
  if (path.empty()) {
    state.SkipWithError("cannot create the sparse file");
    return;
  }
  // Growth is taken while `log` is still loaded, measured against the figure from before the loop,
  // so the counter shows the last iteration's resident cost of one load.
  const uint64_t residentBefore = ResidentBytes();
  uint64_t residentGrowth = 0;
  uint32_t count = 0;
  for (auto _ : state) {
    OpenLog log;
    if (!log.LoadRecords(path.c_str())) {
      state.SkipWithError("LoadRecords failed");
      return;
    }
    count = log.RecordCount();
    residentGrowth = ResidentBytes() - residentBefore;
  }
  state.counters["records"] = count;
  state.counters["rss_growth_KiB"] = static_cast<double>(residentGrowth) / 1024.0;
}

constexpr uint32_t kTenMillion = 10'000'000;

// Flag every record of a 10-million-record file, then flag them all again: two full searches
// and two merges, the second of which finds every index already there.
void BM_FlagAllTwice(benchmark::State& state) {
  const std::string path = SparseLogPath(kTenMillion);
  OpenLog log;
  if (path.empty() || !log.LoadRecords(path.c_str())) {
    state.SkipWithError("cannot load the sparse file");
    return;
  }
  // All Entries with empty text, as in the AllEntries case registered below. Every record matches
  // it.
  const FlagQuery all = MakeFlagQuery(static_cast<int>(SearchField::kAllEntries), "");
  for (auto _ : state) {
    // A new list in each iteration: the first press merges into an empty list, and the second
    // finds all 10 M indices already present.
    FlaggedList flagged;
    for (int press = 0; press < 2; ++press) {
      // A search that returns nothing skips its merge.
      if (const auto found = FlagSearch(log.Records(), log.RecordCount(), all)) {
        flagged.Merge(std::move(*found));
      }
    }
    benchmark::DoNotOptimize(flagged.Count());
  }
}

// Merging 10 M indices into 10 M: the same indices, or the odd ones into the even ones.
void BM_Merge(benchmark::State& state) {
  const bool interleaved = state.range(0) != 0;
  // Two 10 M-element uint32_t vectors. When interleaved, existing holds 0,2,4,… and fresh holds
  // 1,3,5,…, so the merged list holds 20 M indices. Otherwise the two are equal and the list stays
  // at 10 M.
  std::vector<uint32_t> existing(kTenMillion);
  std::vector<uint32_t> fresh(kTenMillion);
  for (uint32_t i = 0; i < kTenMillion; ++i) {
    existing[i] = interleaved ? 2 * i : i;
    fresh[i] = interleaved ? 2 * i + 1 : i;
  }
  for (auto _ : state) {
    // Building the first list is paused, so only the second Merge is timed.
    state.PauseTiming();
    FlaggedList flagged;
    flagged.Merge(existing);
    state.ResumeTiming();
    flagged.Merge(fresh);
    benchmark::DoNotOptimize(flagged.Count());
  }
}

void RegisterAll() {
  struct Case {
    const char* name;
    SearchField field;
    const char* text;
  };
  // The fresh-search loop below looks cases up by the integer value of SearchField::kEventId and
  // kDescription. Those entries must sit at those positions, or the wrong name and text get
  // registered.
  const Case cases[] = {
      {"AllEntries", SearchField::kAllEntries, ""},
      {"ThreadId", SearchField::kThreadId, "4040"},
      {"ObjectId", SearchField::kObjectId, "20006"},
      {"EventId", SearchField::kEventId, "135"},
      {"IpAddress", SearchField::kIpAddress, "10.1"},
      {"MessageId", SearchField::kMessageId, "88b894e1c09a1a81"},
      {"Description/spam", SearchField::kDescription, "spam"},
      {"Description/example.org", SearchField::kDescription, "Example.ORG"},
      {"UbeBlock/spam", SearchField::kUbeBlock, "spam"},
  };
  for (const Case& c : cases) {
    const int field = static_cast<int>(c.field);
    // Each extra argument is handed to the benchmark function on every run. MinTime(2) keeps each
    // case running for at least two seconds of measurement.
    benchmark::RegisterBenchmark((std::string("FlagSearchMapped/") + c.name).c_str(),
                                 BM_FlagSearchMapped, field, c.text)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2);
  }
  for (const Case& c : cases) {
    benchmark::RegisterBenchmark((std::string("FlagSearchFile/") + c.name).c_str(),
                                 BM_FlagSearchFile, static_cast<int>(c.field), c.text)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2);
  }
  // Only two fields get the fresh-log variant, since each iteration there also pays a full load.
  for (const SearchField field : {SearchField::kEventId, SearchField::kDescription}) {
    const Case& c = cases[static_cast<int>(field)];
    benchmark::RegisterBenchmark((std::string("FlagSearchMappedFresh/") + c.name).c_str(),
                                 BM_FlagSearchMappedFresh, static_cast<int>(c.field), c.text)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2);
  }
  // The in-memory runs cover one Description search and one Event Id search.
  const int description = static_cast<int>(SearchField::kDescription);
  benchmark::RegisterBenchmark("FlagSearchInMemory/Description/spam", BM_FlagSearchInMemory,
                               description, "spam")
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("FlagSearchInMemory/EventId", BM_FlagSearchInMemory,
                               static_cast<int>(SearchField::kEventId), "135")
      ->Unit(benchmark::kMillisecond);
  // Exactly two iterations, whatever the run time.
  benchmark::RegisterBenchmark("PlainRuleInMemory/Description/spam", BM_PlainRuleInMemory,
                               description, "spam")
      ->Iterations(2)
      ->Unit(benchmark::kMillisecond);
  // All three kernels are registered on every CPU. An unsupported one marks itself skipped when it
  // runs.
  benchmark::RegisterBenchmark("DescriptionKernel/Scalar", BM_DescriptionKernel,
                               DescriptionScanner::Kernel::kScalar)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("DescriptionKernel/Sse2", BM_DescriptionKernel,
                               DescriptionScanner::Kernel::kSse2)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("DescriptionKernel/Avx2", BM_DescriptionKernel,
                               DescriptionScanner::Kernel::kAvx2)
      ->Unit(benchmark::kMillisecond);
  // Sparse files of 1 GiB and 100 GiB, to show that the load cost does not follow the size.
  benchmark::RegisterBenchmark("LoadSparse/GiB", BM_LoadSparse)
      ->Arg(1)
      ->Arg(100)
      ->Unit(benchmark::kMicrosecond);
  // 10 M records, flagged twice in each iteration.
  benchmark::RegisterBenchmark("FlagAllTwice/10M", BM_FlagAllTwice)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Merge10Mplus10M/same", BM_Merge)
      ->Arg(0)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Merge10Mplus10M/interleaved", BM_Merge)
      ->Arg(1)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace pelmora::bench

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");  // searches lower-case text as the programs do
  // Initialize removes the library's own flags from argv. The benchmarks here are registered at
  // run time, so RegisterAll must come after it and before RunSpecifiedBenchmarks.
  benchmark::Initialize(&argc, argv);
  pelmora::bench::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Statistics benchmarks: the timeline's bars of a log (a search per bar, not a pass) and the
// counting of records by a value (a pass on every core).
// Environment: PELMORA_BENCH_MIB (size of the generated demo log, default 1024),
// PELMORA_BENCH_LOG (use this log instead), PELMORA_BENCH_DIR (where generated logs live).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_log_files.h"
#include "logmodel/flag_query.h"
#include "logmodel/flag_search.h"
#include "logmodel/flagged_list.h"
#include "logmodel/log_record.h"
#include "logmodel/open_log.h"
#include "logmodel/record_statistics.h"
#include "logmodel/time_histogram.h"

namespace pelmora::bench {
namespace {

uint64_t DemoMebibytes() {
  const char* value = std::getenv("PELMORA_BENCH_MIB");
  const uint64_t parsed = value ? std::strtoull(value, nullptr, 10) : 0;
  return parsed > 0 ? parsed : 1024;
}

std::unique_ptr<OpenLog> Load(const std::string& path) {
  auto log = std::make_unique<OpenLog>();
  if (path.empty() || !log->LoadRecords(path.c_str())) {
    return nullptr;
  }
  return log;
}

// The event-135 records flagged, as after one press of Flag.
FlaggedList Event135(const OpenLog& log) {
  FlaggedList flags;
  if (auto found = FlagSearch(log.Records(), log.RecordCount(),
                              MakeFlagQuery(static_cast<int>(SearchField::kEventId), "135"))) {
    flags.Merge(std::move(*found));
  }
  return flags;
}

// A strip of 500 bars over the demo log, flagged counts included; the log's pages are cold only
// in the first iteration, as in a window that has just opened it.
void BM_TimeHistogramDemo(benchmark::State& state) {
  const std::unique_ptr<OpenLog> log = Load(DemoLogPath(DemoMebibytes()));
  if (!log) {
    state.SkipWithError("cannot prepare the demo log");
    return;
  }
  const FlaggedList flags = Event135(*log);
  TimeHistogram histogram;
  for (auto _ : state) {
    histogram = BuildTimeHistogram(*log, &flags, 500, {});
    benchmark::DoNotOptimize(histogram.buckets.data());
  }
  state.counters["records"] = log->RecordCount();
  state.counters["bars"] = static_cast<double>(histogram.buckets.size());
  state.counters["times_read"] = static_cast<double>(histogram.timesRead);
  state.counters["read_all"] = histogram.readEveryRecord ? 1 : 0;
}

// The same over a sparse file of `range(0)` GiB, opened afresh each time.
void BM_TimeHistogramSparse(benchmark::State& state) {
  const uint64_t records = static_cast<uint64_t>(state.range(0)) * 1024 * 1024 * 1024 / kRecordSize;
  const std::string path = SparseLogPath(records);
  TimeHistogram histogram;
  for (auto _ : state) {
    const std::unique_ptr<OpenLog> log = Load(path);
    if (!log) {
      state.SkipWithError("cannot load the sparse file");
      return;
    }
    histogram = BuildTimeHistogram(*log, nullptr, 500, {});
    benchmark::DoNotOptimize(histogram.buckets.data());
  }
  state.counters["bars"] = static_cast<double>(histogram.buckets.size());
  state.counters["times_read"] = static_cast<double>(histogram.timesRead);
}

// A sparse log of `records` whose first and last records are a day apart and whose hole between
// them reads as time 0: a log out of time order at any size, as a clock set back makes one.
std::string UnorderedSparseLogPath(uint64_t records) {
  const std::string path = BenchDirectory() + "/unordered-" + std::to_string(records) + ".pmlog";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    return {};
  }
  LogRecord record{};
  record.time = 1'700'000'000;
  bool ok = ::pwrite(fd, &record, sizeof record, 0) == static_cast<ssize_t>(sizeof record);
  record.time += 86400;
  ok =
      ok && ::pwrite(fd, &record, sizeof record, static_cast<off_t>((records - 1) * kRecordSize)) ==
                static_cast<ssize_t>(sizeof record);
  return ::close(fd) == 0 && ok ? path : std::string();
}

// The bars of such a log of `range(0)` GiB, rebuilt as after a resize or a flag command: it is
// counted from evenly spread samples, not read.
void BM_TimeHistogramUnordered(benchmark::State& state) {
  const uint64_t records = static_cast<uint64_t>(state.range(0)) * 1024 * 1024 * 1024 / kRecordSize;
  const std::unique_ptr<OpenLog> log = Load(UnorderedSparseLogPath(records));
  if (!log) {
    state.SkipWithError("cannot prepare the sparse log");
    return;
  }
  TimeHistogram histogram;
  for (auto _ : state) {
    histogram = BuildTimeHistogram(*log, nullptr, 500, {});
    benchmark::DoNotOptimize(histogram.buckets.data());
  }
  state.counters["bars"] = static_cast<double>(histogram.buckets.size());
  state.counters["times_read"] = static_cast<double>(histogram.timesRead);
  state.counters["estimated"] = histogram.estimated ? 1 : 0;
}

// Every record of the demo log counted by `key` (a pass over the file on every core).
void BM_CountRecords(benchmark::State& state, StatisticKey key) {
  const std::unique_ptr<OpenLog> log = Load(DemoLogPath(DemoMebibytes()));
  if (!log) {
    state.SkipWithError("cannot prepare the demo log");
    return;
  }
  std::size_t values = 0;
  for (auto _ : state) {
    const RecordStatistics statistics = CountRecords(*log, key, nullptr, 0, {});
    values = statistics.tally.Size();
  }
  state.counters["values"] = static_cast<double>(values);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(log->RecordCount()) *
                          static_cast<int64_t>(kRecordSize));
}

BENCHMARK(BM_TimeHistogramDemo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeHistogramSparse)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TimeHistogramUnordered)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CountRecords, ip, StatisticKey::kIpAddress)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CountRecords, event, StatisticKey::kEvent)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CountRecords, messageid, StatisticKey::kMessageId)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CountRecords, hour, StatisticKey::kHour)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelmora::bench

BENCHMARK_MAIN();

// Several logs as one timeline: laying out logs that follow each other (rotation) and logs that
// interleave record by record (the worst case of the layout's memory).
// Environment: PELMORA_BENCH_DIR (where generated logs live).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_log_files.h"
#include "logmodel/log_timeline.h"
#include "logmodel/open_log.h"

namespace pelmora::bench {
namespace {

// The same 128 MiB demo log named twice: every record's instant is the other's too, so the two
// alternate record by record, the most runs a pair of logs can make.
void BM_TimelineAlternating(benchmark::State& state) {
  OpenLog log;
  const std::string path = DemoLogPath(128);
  if (path.empty() || !log.LoadRecords(path.c_str())) {
    state.SkipWithError("cannot prepare the demo log");
    return;
  }
  const std::vector<const OpenLog*> logs = {&log, &log};
  std::size_t bytes = 0;
  for (auto _ : state) {
    LogTimeline timeline;
    if (timeline.Build(logs, {}) != LogTimeline::BuildOutcome::kDone) {
      state.SkipWithError("build failed");
      return;
    }
    bytes = timeline.MemoryBytes();
  }
  const double records = 2.0 * log.RecordCount();
  state.counters["records"] = records;
  state.counters["bytes_per_record"] = static_cast<double>(bytes) / records;
  state.counters["records_per_s"] =
      benchmark::Counter(records, benchmark::Counter::kIsIterationInvariantRate);
}

// 31 sparse logs of 4 GiB each, one after the other in the order named: the layout of a month of
// rotated logs, which reads no record beyond each log's first and last.
void BM_TimelineRotatedMonth(benchmark::State& state) {
  const std::string path = SparseLogPath(4ull * 1024 * 1024 * 1024 / kRecordSize);
  std::vector<std::unique_ptr<OpenLog>> opened;
  std::vector<const OpenLog*> logs;
  for (int day = 0; day < 31; ++day) {
    opened.push_back(std::make_unique<OpenLog>());
    if (path.empty() || !opened.back()->LoadRecords(path.c_str())) {
      state.SkipWithError("cannot load the sparse file");
      return;
    }
    logs.push_back(opened.back().get());
  }
  LogTimeline timeline;
  for (auto _ : state) {
    benchmark::DoNotOptimize(timeline.Build(logs, {}));
  }
  state.counters["records"] = static_cast<double>(timeline.Size());
  state.counters["bytes"] = static_cast<double>(timeline.MemoryBytes());
}

BENCHMARK(BM_TimelineAlternating)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimelineRotatedMonth)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pelmora::bench

BENCHMARK_MAIN();

// What one look at a growing log costs in the session: the look itself (file status, mapping the
// longer file), the live rules on the appended records and the new flags, with a small log and
// with 10 M records all flagged. The cost must follow the records appended, not the log's size
// nor the number of flags.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_log_files.h"
#include "logmodel/log_record.h"
#include "session/log_session.h"
#include "tools/demo_log_generator.h"

namespace {

using pelmora::LogRecord;

// A log of `records` records that the benchmark may grow: a demo record 0 (for the time base),
// then a hole that reads as zeros and takes no disk.
std::string SparseGrowableLog(uint64_t records) {
  const std::string path =
      pelmora::bench::BenchDirectory() + "/growing-" + std::to_string(records) + ".pmlog";
  std::filesystem::create_directories(pelmora::bench::BenchDirectory());
  LogRecord first{};
  pelmora::DemoLogGenerator(1, 1).Next(first);
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    return {};
  }
  std::fwrite(&first, sizeof first, 1, out);
  std::fclose(out);
  std::filesystem::resize_file(path, records * sizeof(LogRecord));
  return path;
}

std::vector<LogRecord> Appended(uint32_t count) {
  pelmora::DemoLogGenerator generator(11, count);
  std::vector<LogRecord> records(count);
  for (LogRecord& record : records) {
    generator.Next(record);
  }
  return records;
}

// range(0): records in the log before the run; range(1): records appended before each look.
// Two rules are live: "All Entries" (so that every record of the log is flagged) and a
// Description search that the appended records must pass through.
void BM_RefreshAfterAppend(benchmark::State& state) {
  const auto initial = static_cast<uint64_t>(state.range(0));
  const auto perLook = static_cast<uint32_t>(state.range(1));
  const std::string path = SparseGrowableLog(initial);
  if (path.empty()) {
    state.SkipWithError("cannot make the log");
    return;
  }
  pelmora::LogSession session;
  if (session.Open(path).outcome != pelmora::OpenOutcome::kLoaded ||
      session.Flag(0, "").outcome != pelmora::FlagOutcome::kDone ||
      session.Flag(6, "spam").outcome != pelmora::FlagOutcome::kDone) {
    state.SkipWithError("cannot open and flag the log");
    return;
  }
  const std::vector<LogRecord> records = Appended(perLook);
  std::FILE* out = std::fopen(path.c_str(), "ab");
  // One look before the clock runs: the first growth after a load maps the file anew with room to
  // grow into and the first new flag moves the flag list into a larger block, once each. What
  // is measured is the steady state of a followed log.
  std::fwrite(records.data(), sizeof(LogRecord), records.size(), out);
  std::fflush(out);
  (void)session.Refresh();
  uint64_t appended = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::fwrite(records.data(), sizeof(LogRecord), records.size(), out);
    std::fflush(out);
    state.ResumeTiming();
    const pelmora::LiveUpdate update = session.Refresh();
    appended += update.appendedRecords;
    benchmark::DoNotOptimize(update);
  }
  std::fclose(out);
  state.counters["flags"] = static_cast<double>(session.Flags().Count());
  state.counters["records/look"] = static_cast<double>(appended) / state.iterations();
  state.SetItemsProcessed(static_cast<int64_t>(appended));
  std::filesystem::remove(path);
}

BENCHMARK(BM_RefreshAfterAppend)
    ->ArgsProduct({{1000, 10'000'000}, {0, 1, 100, 10'000}})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

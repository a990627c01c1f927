// The scroll bar's marks of the flagged records, worked out per pixel row: 10 M flags over the
// 344 M rows of a 100 GiB log, spread evenly (a mark on every pixel row, the worst case), in one
// run (one mark run), and 100 scattered flags.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "logmodel/flagged_list.h"
#include "session/flag_marks.h"

namespace {

constexpr uint32_t kRows = 344'148'020;
constexpr int kTrackPixels = 1000;

pelmora::FlaggedList Flags(uint32_t count, uint32_t step, uint32_t start) {
  std::vector<uint32_t> indices(count);
  for (uint32_t i = 0; i < count; ++i) {
    indices[i] = start + i * step;
  }
  pelmora::FlaggedList flags;
  flags.Merge(std::move(indices));
  return flags;
}

void Marks(benchmark::State& state, const pelmora::FlaggedList& flags) {
  std::size_t runs = 0;
  for (auto _ : state) {
    const std::vector<pelmora::MarkRun> marks = pelmora::FlagMarkRuns(flags, kRows, kTrackPixels);
    runs = marks.size();
    benchmark::DoNotOptimize(runs);
  }
  state.counters["flags"] = flags.Count();
  state.counters["mark_runs"] = static_cast<double>(runs);
}

void BM_MarksTenMillionSpread(benchmark::State& state) {
  static const pelmora::FlaggedList flags = Flags(10'000'000, kRows / 10'000'000, 0);
  Marks(state, flags);
}

void BM_MarksTenMillionInARow(benchmark::State& state) {
  static const pelmora::FlaggedList flags = Flags(10'000'000, 1, 100'000'000);
  Marks(state, flags);
}

void BM_MarksHundredScattered(benchmark::State& state) {
  static const pelmora::FlaggedList flags = Flags(100, kRows / 100 - 7, 3);
  Marks(state, flags);
}

}  // namespace

BENCHMARK(BM_MarksTenMillionSpread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarksTenMillionInARow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarksHundredScattered)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// What Unflag, Keep, Invert and an Undo level cost over the 344 M records of a 100 GiB log, for
// the worst flags an Undo level holds (every other record: a bitmap in every group) and for
// 10 M flags spread evenly. The level's bytes are what FlagHistory counts against its bound.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "logmodel/flag_operation.h"
#include "logmodel/flagged_list.h"
#include "session/flag_history.h"

namespace {

constexpr uint32_t kRecords = 344'148'020;
constexpr uint32_t kGroup = 65'536;

// Every `step`-th record from `start`, appended group by group so that no list of every index is
// ever held.
pelmora::FlaggedList Every(uint32_t step, uint32_t start) {
  pelmora::FlaggedList flags;
  std::vector<uint32_t> chunk;
  for (uint64_t first = 0; first < kRecords; first += kGroup) {
    chunk.clear();
    const uint64_t end = std::min<uint64_t>(first + kGroup, kRecords);
    // The first record of the group on the step's grid.
    uint64_t index = first >= start ? first + (step - (first - start) % step) % step : start;
    for (; index < end; index += step) {
      chunk.push_back(static_cast<uint32_t>(index));
    }
    flags.AppendAscending(chunk);
  }
  return flags;
}

const pelmora::FlaggedList& Scattered() {
  static const pelmora::FlaggedList flags = Every(2, 0);
  return flags;
}

const pelmora::FlaggedList& TenMillion() {
  static const pelmora::FlaggedList flags = Every(kRecords / 10'000'000, 1);
  return flags;
}

void BM_UndoLevelOfScatteredFlags(benchmark::State& state) {
  std::size_t levelBytes = 0;
  for (auto _ : state) {
    pelmora::FlagHistory history;
    history.Push({Scattered(), {{pelmora::FlagOperation::kFlag, 6, "spam"}}, kRecords, "Flag"});
    levelBytes = history.MemoryBytes();
    benchmark::DoNotOptimize(levelBytes);
  }
  state.counters["flags"] = Scattered().Count();
  state.counters["level_MiB"] = static_cast<double>(levelBytes) / (1 << 20);
}

void BM_InvertScatteredFlags(benchmark::State& state) {
  for (auto _ : state) {
    pelmora::FlaggedList flags = Scattered();
    flags.Invert(kRecords);
    benchmark::DoNotOptimize(flags.Count());
  }
}

void BM_UnflagTenMillionFromScattered(benchmark::State& state) {
  for (auto _ : state) {
    pelmora::FlaggedList flags = Scattered();
    pelmora::ApplyFlagOperation(flags, pelmora::FlagOperation::kUnflag, TenMillion(), kRecords);
    benchmark::DoNotOptimize(flags.Count());
  }
}

void BM_KeepTenMillionOfScattered(benchmark::State& state) {
  for (auto _ : state) {
    pelmora::FlaggedList flags = Scattered();
    pelmora::ApplyFlagOperation(flags, pelmora::FlagOperation::kKeep, TenMillion(), kRecords);
    benchmark::DoNotOptimize(flags.Count());
  }
}

void BM_UndoLevelOfTenMillionFlags(benchmark::State& state) {
  std::size_t levelBytes = 0;
  for (auto _ : state) {
    pelmora::FlagHistory history;
    history.Push({TenMillion(), {}, kRecords, "Flag"});
    levelBytes = history.MemoryBytes();
    benchmark::DoNotOptimize(levelBytes);
  }
  state.counters["flags"] = TenMillion().Count();
  state.counters["level_MiB"] = static_cast<double>(levelBytes) / (1 << 20);
}

BENCHMARK(BM_UndoLevelOfScatteredFlags)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoLevelOfTenMillionFlags)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvertScatteredFlags)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnflagTenMillionFromScattered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeepTenMillionOfScattered)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Go to a time (binary search on a 100 GiB sparse log and on a demo log) and the export of 1 M
// flagged records to CSV, JSON Lines and the Copy text.
// Environment: PELMORA_BENCH_DIR (where logs and the exported file go), PELMORA_BENCH_GOTO_MIB
// (size of the demo log, default 2048).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_log_files.h"
#include "logmodel/flagged_list.h"
#include "logmodel/go_to.h"
#include "logmodel/local_date_time.h"
#include "logmodel/open_log.h"
#include "logmodel/record_export.h"

namespace pelmora::bench {
namespace {

// How many whole records fill 100 GiB; the sparse log gets exactly this many.
constexpr uint64_t kHundredGiBRecords = uint64_t{100} * 1024 * 1024 * 1024 / kRecordSize;
constexpr uint32_t kTailRecords = 1000;
constexpr uint32_t kTailStart = 1720044000;  // 2024-07-03 22:00:00 UTC

uint64_t DemoMebibytes() {
  const char* value = std::getenv("PELMORA_BENCH_GOTO_MIB");
  // A missing, zero or unparsable value (strtoull then gives 0) falls back to 2048 MiB.
  const uint64_t parsed = value ? std::strtoull(value, nullptr, 10) : 0;
  return parsed > 0 ? parsed : 2048;
}

// 100 GiB of records whose times are 0 (a hole) up to the last 1000, which count seconds from
// 2024-07-03 22:00:00: a log in time order, where a binary search reads the hole until its end.
std::string SparseTimedLogPath() {
  const std::string path = BenchDirectory() + "/sparse-timed-100g.pmlog";
  // Opened without O_TRUNC, so an existing file is kept; ftruncate then sets its size and the tail
  // is written again on each call.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  if (fd < 0) {
    return {};
  }
  bool ok = ::ftruncate(fd, static_cast<off_t>(kHundredGiBRecords * kRecordSize)) == 0;
  std::vector<LogRecord> tail(kTailRecords);
  // Zeroing the whole tail first leaves the unused text fields and any padding as zeros, as in the
  // hole.
  std::memset(tail.data(), 0, tail.size() * kRecordSize);
  for (uint32_t i = 0; i < kTailRecords; ++i) {
    tail[i].time = kTailStart + i;
    std::snprintf(tail[i].description, sizeof tail[i].description, "tail record %u", i);
  }
  // The tail takes the last kTailRecords slots, so the binary search meets the hole in every
  // record before it.
  const auto offset = static_cast<off_t>((kHundredGiBRecords - kTailRecords) * kRecordSize);
  // A short pwrite counts as failure, as does any failed earlier step, since ok is checked first.
  ok = ok && ::pwrite(fd, tail.data(), tail.size() * kRecordSize, offset) ==
                 static_cast<ssize_t>(tail.size() * kRecordSize);
  ok = ::close(fd) == 0 && ok;
  return ok ? path : std::string();
}

// One log is kept loaded for all benchmarks in the process, and a different path reloads the same
// OpenLog. An empty path, which the file helpers return on failure, or a failed load ends the
// process, since no benchmark can run without it.
OpenLog& Loaded(const std::string& path) {
  static OpenLog log;
  static std::string loadedPath;
  if (loadedPath != path) {
    if (path.empty() || !log.LoadRecords(path.c_str())) {
      std::fprintf(stderr, "cannot load %s\n", path.c_str());
      std::exit(1);
    }
    loadedPath = path;
  }
  return log;
}

// Renders the record's time, less the log's time base, as local YYYY-MM-DD HH:MM:SS; the time of
// day starts at character 11.
std::string LocalText(const OpenLog& log, uint32_t record) {
  LocalDateTime shown;
  LocalDateTimeOf(static_cast<int64_t>(log.Records()[record].time) - log.TimeBase(), shown);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", shown.year, shown.month,
                shown.day, shown.hour, shown.minute, shown.second);
  return text;
}

void GoTo(benchmark::State& state, const OpenLog& log, const std::string& target,
          uint32_t expected) {
  GoToResult result;
  for (auto _ : state) {
    result = GoToRecordOrTime(log, target, {});
    benchmark::DoNotOptimize(result.record);
  }
  // Only the last iteration's result is checked; a wrong record or outcome marks the run as failed
  // rather than reporting a time.
  if (result.outcome != GoToOutcome::kFound || result.record != expected) {
    state.SkipWithError(
        ("went to " + std::to_string(result.record) + ", expected " + std::to_string(expected))
            .c_str());
  }
  state.counters["records"] = log.RecordCount();
  state.counters["read_every_record"] = result.readEveryRecord ? 1 : 0;
}

// The same from a cold start: a fresh mapping of a file whose pages the system has dropped from
// its cache, as the first Go to after opening a log that was not read lately.
void GoToCold(benchmark::State& state, const std::string& path, const std::string& target,
              uint32_t expected) {
  GoToResult result;
  for (auto _ : state) {
    // Dropping the cache and loading the log are kept out of the timing; each iteration starts
    // from a new OpenLog.
    state.PauseTiming();
    OpenLog log;
    // The advice asks the system to drop the file's cached pages, so the timed search reads from
    // disk.
    const int fd = ::open(path.c_str(), O_RDONLY);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    if (!log.LoadRecords(path.c_str())) {
      state.SkipWithError("cannot load");
      return;
    }
    state.ResumeTiming();
    result = GoToRecordOrTime(log, target, {});
    benchmark::DoNotOptimize(result.record);
  }
  if (result.outcome != GoToOutcome::kFound || result.record != expected) {
    state.SkipWithError("went to the wrong record");
  }
}

void BM_GoToTimeSparse100GiBCold(benchmark::State& state) {
  const std::string path = SparseTimedLogPath();
  const OpenLog& log = Loaded(path);
  // The middle of the timed tail, record N - 1000 + 500, whose full date and time form the target
  // text.
  const auto expected = static_cast<uint32_t>(kHundredGiBRecords - kTailRecords + 500);
  GoToCold(state, path, LocalText(log, expected), expected);
}

void BM_GoToTimeDemoCold(benchmark::State& state) {
  const std::string path = DemoLogPath(DemoMebibytes());
  const OpenLog& log = Loaded(path);
  uint32_t expected = log.RecordCount() / 3 * 2;
  // Steps back to the first record of the same second. For example, if records 99 to 101 share a
  // time and the start is 101, expected becomes 99; record 0 stops the walk.
  while (expected > 0 && log.Records()[expected - 1].time == log.Records()[expected].time) {
    --expected;
  }
  // Only the time of day is given, as in BM_GoToTimeDemo.
  GoToCold(state, path, LocalText(log, expected).substr(11), expected);
}

void BM_GoToTimeSparse100GiB(benchmark::State& state) {
  const OpenLog& log = Loaded(SparseTimedLogPath());
  const auto expected = static_cast<uint32_t>(kHundredGiBRecords - kTailRecords + 500);
  GoTo(state, log, LocalText(log, expected), expected);
}

void BM_GoToTimeDemo(benchmark::State& state) {
  const OpenLog& log = Loaded(DemoLogPath(DemoMebibytes()));
  // The first record of the second that the record at two thirds of the log falls in.
  uint32_t expected = log.RecordCount() / 3 * 2;
  while (expected > 0 && log.Records()[expected - 1].time == log.Records()[expected].time) {
    --expected;
  }
  GoTo(state, log, LocalText(log, expected).substr(11), expected);  // time of day only
}

// Peak resident memory of the process so far (VmHWM), in bytes.
uint64_t PeakResidentBytes() {
  uint64_t kib = 0;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
      // VmHWM's value is in kB; the last matching line wins, and without one the result is 0.
      if (std::strncmp(line, "VmHWM:", 6) == 0) {
        kib = std::strtoull(line + 6, nullptr, 10);
      }
    }
    std::fclose(status);
  }
  return kib * 1024;
}

void BM_ExportMillionFlagged(benchmark::State& state, ExportFormat format) {
  const OpenLog& log = Loaded(DemoLogPath(DemoMebibytes()));
  constexpr uint32_t kFlags = 1'000'000;
  std::vector<uint32_t> spread(kFlags);
  // One flag every step records spreads 1 M flags over the log; a log under 1 M records gets step
  // 1.
  const uint32_t step = std::max<uint32_t>(1, log.RecordCount() / kFlags);
  for (uint32_t i = 0; i < kFlags; ++i) {
    // Indices past the last record are clamped: with 500 000 records, entries 499 999 onward all
    // become 499 999. The sorted list's duplicates are then removed, leaving 500 000 flags.
    spread[i] = std::min(i * step, log.RecordCount() - 1);
  }
  spread.erase(std::unique(spread.begin(), spread.end()), spread.end());
  FlaggedList flags;
  flags.Merge(std::move(spread));
  const std::string target =
      BenchDirectory() + "/export" + std::string(ExportFormatExtension(format));
  uint64_t bytes = 0;
  uint64_t residentGrowth = 0;
  for (auto _ : state) {
    // Resident memory at the start of each export, against which the growth is measured.
    const uint64_t before = ResidentBytes();
    FlaggedRecordsSource source(flags);
    const ExportResult result =
        ExportRecordsToFile(log, source, format, target, [&](uint64_t, uint64_t) {
          // The min keeps the subtraction from wrapping when resident memory has fallen below the
          // starting value, in which case the growth counts as 0. The peak over all calls and
          // iterations is kept.
          residentGrowth =
              std::max(residentGrowth, ResidentBytes() - std::min(before, ResidentBytes()));
          return true;
        });
    if (result.outcome != ExportOutcome::kDone) {
      state.SkipWithError(result.error.c_str());
      return;
    }
    bytes = result.bytes;
  }
  ::unlink(target.c_str());
  // Every iteration writes the same records, so the last size times the iteration count gives the
  // bytes processed.
  state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
  state.counters["records"] = flags.Count();
  state.counters["MB_written"] = static_cast<double>(bytes) / 1e6;
  state.counters["rss_growth_KiB"] = static_cast<double>(residentGrowth) / 1024.0;
  state.counters["peak_rss_MiB"] = static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0);
}

// Rendering alone, into a discarded block: 1 M records whose descriptions are mostly Greek,
// Cyrillic and accented Latin text (as mail subjects and names are), with a stray Latin-1 byte
// in every tenth.
void BM_RenderNonAscii(benchmark::State& state, ExportFormat format) {
  static const char* const kTexts[] = {
      "Αποστολή μηνύματος προς παραλήπτη, ανεπιθύμητο (spam) απορρίφθηκε",
      "Сообщение отклонено: спам от отправителя «Иван Петров»",
      "Zustellung an Jürgen Groß fehlgeschlagen, Postfach voll — später erneut",
      "Message from \"Ana María\" <ana@example.org> accepted, size 4711",
      "R\xe9"
      "ception refus\xe9"
      "e: caract\xe8"
      "res Latin-1 dans l'objet",
  };
  // The records are built once, outside the timed loop; only rendering is timed.
  std::vector<LogRecord> records(1'000'000);
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::memset(&records[i], 0, sizeof records[i]);
    // Twelve records share each second.
    records[i].time = kTailStart + static_cast<uint32_t>(i / 12);
    records[i].thread = static_cast<int32_t>(i % 64);
    records[i].event = 135;
    std::snprintf(records[i].ipAddress, sizeof records[i].ipAddress, "10.%zu.%zu.%zu", i % 250,
                  i / 250 % 250, i % 7);
    // Every tenth record (i % 10 == 9) takes the Latin-1 text, and the rest cycle through the
    // first four by i % 4: record 9 gets text 4, record 10 gets text 2.
    std::snprintf(records[i].description, sizeof records[i].description, "%s",
                  kTexts[i % 10 == 9 ? 4 : i % 4]);
  }
  std::string block;
  uint64_t bytes = 0;
  for (auto _ : state) {
    // A fresh writer serves each iteration. The block is emptied whenever it reaches
    // kExportBlockBytes, so memory stays at about one block and only the lengths are summed.
    ExportLineWriter lines(format, 0);
    bytes = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
      lines.AppendRecord(block, static_cast<uint32_t>(i), records[i]);
      if (block.size() >= kExportBlockBytes) {
        bytes += block.size();
        block.clear();
      }
    }
    // The final partial block is counted too.
    bytes += block.size();
    block.clear();
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
  state.counters["records"] = static_cast<double>(records.size());
}

}  // namespace
}  // namespace pelmora::bench

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");  // run under LC_ALL=C and C.UTF-8 to compare
  using namespace pelmora::bench;
  using pelmora::ExportFormat;
  benchmark::RegisterBenchmark("GoToTime/sparse100GiB", BM_GoToTimeSparse100GiB)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("GoToTime/demo", BM_GoToTimeDemo)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("GoToTimeCold/sparse100GiB", BM_GoToTimeSparse100GiBCold)
      ->Unit(benchmark::kMicrosecond)
      ->Iterations(20);
  benchmark::RegisterBenchmark("GoToTimeCold/demo", BM_GoToTimeDemoCold)
      ->Unit(benchmark::kMicrosecond)
      ->Iterations(20);
  benchmark::RegisterBenchmark("ExportMillionFlagged/csv", BM_ExportMillionFlagged,
                               ExportFormat::kCsv)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ExportMillionFlagged/jsonl", BM_ExportMillionFlagged,
                               ExportFormat::kJsonLines)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ExportMillionFlagged/text", BM_ExportMillionFlagged,
                               ExportFormat::kCopyText)
      ->Unit(benchmark::kMillisecond);
  // Registers one rendering benchmark per format, named after it.
  for (const auto& [name, format] :
       {std::pair{"csv", ExportFormat::kCsv}, std::pair{"jsonl", ExportFormat::kJsonLines},
        std::pair{"text", ExportFormat::kCopyText}}) {
    benchmark::RegisterBenchmark((std::string("RenderNonAscii/") + name).c_str(), BM_RenderNonAscii,
                                 format)
        ->Unit(benchmark::kMillisecond);
  }
  // Parsed after registration, so command-line filters apply to every benchmark registered above.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

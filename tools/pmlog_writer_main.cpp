// pmlog-writer: appends generated records to a log at a steady rate, as the mail server does while
// it runs: the other end of following a live log, for tests, benchmarks and trying the viewer out.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "logmodel/log_record.h"
#include "tools/count_option.h"
#include "tools/demo_log_generator.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kUsage =
    "Usage: pmlog-writer --out FILE [--records N] [--rate R] [--seed S] [--split-pause-ms MS]\n"
    "                    [--mostly-non-ascii]\n"
    "\n"
    "Appends generated mail-server records to FILE (created when missing), each one flushed to\n"
    "the file as soon as it is written, as a server does.\n"
    "  --records N          records to append, then end (default: until killed)\n"
    "  --rate R             records per second (default 1000; 0: as fast as possible)\n"
    "  --seed S             start of the random sequence (default 1); with N records the same\n"
    "                       seed gives the records that pmlog-demo --records N --seed S writes\n"
    "  --split-pause-ms MS  write each record in two pieces with this pause between them, as a\n"
    "                       writer caught in the middle of a record\n"
    "  --mostly-non-ascii   Greek, Cyrillic and accented Latin in most descriptions, as\n"
    "                       pmlog-demo --mostly-non-ascii writes them\n";

// Exit status 2 marks a command-line mistake; a failure to open or write the file returns 1.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "pmlog-writer: %s\n%s", message.c_str(), kUsage);
  return 2;
}

// Flushing after each piece puts the bytes into the file at once, so a reader following the log
// sees each record, or half record, as it is written; false when fewer than size bytes were taken
// or the flush fails.
bool WritePiece(std::FILE* out, const char* bytes, std::size_t size) {
  return std::fwrite(bytes, 1, size, out) == size && std::fflush(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string path;
  // UINT64_MAX means no --records was given, and it also serves as the loop's limit.
  uint64_t records = UINT64_MAX;
  uint64_t rate = 1000;
  uint64_t seed = 1;
  uint64_t splitPauseMs = 0;
  // Kept apart from splitPauseMs so that --split-pause-ms 0 still writes each record in two
  // pieces, just without a pause.
  bool split = false;
  auto language = pelmora::DemoLogGenerator::Language::kEnglish;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--mostly-non-ascii") {
      language = pelmora::DemoLogGenerator::Language::kMostlyNonAscii;
      continue;
    }
    // The value is taken before the option name is checked, so an unknown option swallows the next
    // argument: it is reported as unknown only if that argument is a number, otherwise as not a
    // number, or as missing a value when it comes last.
    if (i + 1 >= argc) {
      return UsageError("missing value after " + std::string(arg));
    }
    const std::string_view value = argv[++i];
    if (arg == "--out") {
      path = value;
      continue;
    }
    const std::optional<uint64_t> number = pelmora::ParseCount(value);
    if (!number) {
      return UsageError("not a non-negative number: '" + std::string(value) + "'");
    }
    if (arg == "--records") {
      records = *number;
    } else if (arg == "--rate") {
      rate = *number;
    } else if (arg == "--seed") {
      seed = *number;
    } else if (arg == "--split-pause-ms") {
      splitPauseMs = *number;
      split = true;
    } else {
      return UsageError("unknown argument '" + std::string(arg) + "'");
    }
  }
  if (path.empty()) {
    return UsageError("--out FILE is required");
  }
  // Appending: a file cut short by someone else is continued at its new end.
  std::FILE* out = std::fopen(path.c_str(), "ab");
  if (out == nullptr) {
    std::perror(("pmlog-writer: " + path).c_str());
    return 1;
  }
  // Without --records the generator is told of 86,400,000 records, a day at 1000 per second, to
  // spread the record times over. With N records it gets N, which is what makes the records match
  // pmlog-demo --records N --seed S.
  pelmora::DemoLogGenerator generator(seed, records == UINT64_MAX ? 86400ull * 1000 : records,
                                      language);
  const Clock::time_point start = Clock::now();
  // Each record is written straight from its own memory through bytes, and every Next refills this
  // same buffer.
  pelmora::LogRecord record{};
  const char* bytes = reinterpret_cast<const char*>(&record);
  for (uint64_t written = 0; written < records; ++written) {
    // Rate 0 skips the sleep and writes as fast as the file accepts.
    if (rate != 0) {
      // Record n is due n/rate seconds after the start: the rate holds over the run, whatever
      // each write costs.
      const auto due =
          start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                      static_cast<double>(written) / static_cast<double>(rate)));
      std::this_thread::sleep_until(due);
    }
    generator.Next(record);
    bool ok = true;
    if (split) {
      // Half the record size rounded down; the second piece takes the rest, so an odd size still
      // writes every byte.
      constexpr std::size_t kHalf = pelmora::kRecordSize / 2;
      ok = WritePiece(out, bytes, kHalf);
      // For the length of the pause the file ends in a partial record; the second piece is skipped
      // if the first one failed.
      std::this_thread::sleep_for(std::chrono::milliseconds(splitPauseMs));
      ok = ok && WritePiece(out, bytes + kHalf, pelmora::kRecordSize - kHalf);
    } else {
      ok = WritePiece(out, bytes, pelmora::kRecordSize);
    }
    // Reports the failure with the file's path and ends with status 1.
    if (!ok) {
      std::perror(("pmlog-writer: " + path).c_str());
      std::fclose(out);
      return 1;
    }
  }
  // A failing fclose also gives exit status 1.
  return std::fclose(out) == 0 ? 0 : 1;
}

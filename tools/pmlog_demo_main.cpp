// pmlog-demo: writes a generated mail-server log for demonstrations, tests and benchmarks.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "logmodel/log_record.h"
#include "logmodel/text_encoding.h"
#include "tools/count_option.h"
#include "tools/demo_log_generator.h"

namespace {

constexpr uint64_t kDefaultRecords = 5000;
constexpr uint64_t kBytesPerMiB = 1024 * 1024;

constexpr const char* kUsage =
    "Usage: pmlog-demo --out FILE [--records N | --size-mib M] [--seed S] [--mostly-non-ascii]\n"
    "                  [--encoding NAME]\n"
    "\n"
    "Writes a generated log of one day of mail-server activity to FILE.\n"
    "  --out FILE     the log to write (replaced if it exists)\n"
    "  --records N    number of records (default 5000)\n"
    "  --size-mib M   as many whole records as fit in M MiB instead (for large benchmark files)\n"
    "  --seed S       start of the random sequence (default 1); the same seed gives the same "
    "file\n"
    "  --mostly-non-ascii\n"
    "                 add a mail subject and a sender name in Greek, Cyrillic or accented Latin\n"
    "                 (UTF-8) to four records in five\n"
    "  --encoding NAME  write the text in this encoding (utf-8, windows-1252, windows-1251,\n"
    "                 iso-8859-7, koi8-r, ...; default utf-8): made in UTF-8 and converted, a\n"
    "                 character the set lacks written as '?', so that the log is the UTF-8 one\n"
    "                 of the same seed in another code page\n";

// Prints the reason and then the usage text to stderr; exit status 2 marks a command-line mistake,
// while a failed write returns 1.
int UsageError(const char* message) {
  std::fprintf(stderr, "pmlog-demo: %s\n%s", message, kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  std::optional<uint64_t> records;
  std::optional<uint64_t> sizeMiB;
  uint64_t seed = 1;
  auto language = pelmora::DemoLogGenerator::Language::kEnglish;
  pelmora::TextEncoding encoding = pelmora::TextEncoding::Utf8();
  // Options are read left to right, and a repeated option replaces the value given earlier.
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
    // Every remaining option takes a value, so an unknown word is rejected here, before it could
    // be reported as missing a value.
    if (arg != "--out" && arg != "--records" && arg != "--size-mib" && arg != "--seed" &&
        arg != "--encoding") {
      return UsageError(("unknown argument '" + std::string(arg) + "'").c_str());
    }
    if (i + 1 >= argc) {
      return UsageError(("missing value after " + std::string(arg)).c_str());
    }
    // The value is consumed here, and the loop's ++i then steps past it.
    const std::string_view value = argv[++i];
    if (arg == "--out") {
      out = value;
      continue;
    }
    if (arg == "--encoding") {
      std::optional<pelmora::TextEncoding> named = pelmora::TextEncoding::Named(value);
      if (!named) {
        return UsageError(("unknown encoding '" + std::string(value) + "'").c_str());
      }
      encoding = *std::move(named);
      continue;
    }
    // --records, --size-mib and --seed share one parse; an empty result ends the run with a usage
    // error.
    const std::optional<uint64_t> number = pelmora::ParseCount(value);
    if (!number) {
      return UsageError(("not a non-negative number: '" + std::string(value) + "'").c_str());
    }
    if (arg == "--records") {
      records = number;
    } else if (arg == "--size-mib") {
      // Rejects sizes whose byte count would overflow 64 bits in the multiplication below: M =
      // 2^44 would give 2^64 bytes, one more than UINT64_MAX.
      if (*number > UINT64_MAX / kBytesPerMiB) {
        return UsageError("--size-mib is too large");
      }
      sizeMiB = number;
    } else {
      seed = *number;
    }
  }
  if (out.empty()) {
    return UsageError("--out FILE is required");
  }
  // Checked after the loop, so the order of the two options on the command line does not matter.
  if (records && sizeMiB) {
    return UsageError("--records and --size-mib exclude each other");
  }
  // A size becomes whole records by integer division, so leftover bytes smaller than one record
  // are dropped.
  const uint64_t count =
      sizeMiB ? *sizeMiB * kBytesPerMiB / pelmora::kRecordSize : records.value_or(kDefaultRecords);
  std::string error;
  // WriteDemoLog puts its reason in error; exit status 1 marks a failed write, as against 2 for
  // usage.
  if (!pelmora::WriteDemoLog(out, count, seed, error, language, encoding)) {
    std::fprintf(stderr, "pmlog-demo: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

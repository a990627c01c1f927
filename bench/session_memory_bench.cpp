// Time and peak resident memory of the window's commands over many records, run through the
// session as the window runs them (a plain program: the figure that matters is the process's peak
// resident size, which one process per command measures honestly).
//
//   pelmora_bench_session_memory LOG flag-all           "All Entries" twice in the full list
//   pelmora_bench_session_memory LOG flag-all-selected  the same in the flagged-only view, with
//                                                      the last flagged row selected
//   pelmora_bench_session_memory LOG copy-all           Edit > Copy of every row
//   pelmora_bench_session_memory LOG export-all OUT     File > Export of every row (Copy text)
//   pelmora_bench_session_memory LOG top-values FIELD   View > Top Values of field FIELD (0 IP
//                                                      Address ... 5 the Description's first
//                                                      word) over every record, all flagged
//
// The recent-files entry that opening the log makes goes to a private folder, never to the
// user's settings (XDG_CONFIG_HOME is set to a fresh folder under /tmp).

#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "session/log_session.h"
#include "session/session_commands.h"
#include "session/top_values_table.h"
#include "session/window_session.h"

namespace {

using pelmora::LogSession;

constexpr int kAllEntries = static_cast<int>(pelmora::SearchField::kAllEntries);

long PeakKiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long CurrentKiB() {
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
      resident = 0;
    }
    std::fclose(statm);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

class Stopwatch {
 public:
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

void Report(const char* step, double seconds, const LogSession& session) {
  std::printf("%-34s %8.3f s  peak %9ld KiB  now %9ld KiB  flags %u in %zu bytes\n", step, seconds,
              PeakKiB(), CurrentKiB(), session.Flags().Count(), session.Flags().MemoryBytes());
}

bool FlagAllTwice(LogSession& session, bool flaggedView) {
  if (flaggedView) {
    // A first flag to have a row to select, then the view the selection must survive in.
    const Stopwatch watch;
    if (session.Flag(static_cast<int>(pelmora::SearchField::kEventId), "135").outcome !=
        pelmora::FlagOutcome::kDone) {
      return false;
    }
    session.SetRowMode(pelmora::RowMode::kFlaggedOnly);
    if (session.RowCount() > 0) {
      session.Selection().SelectAndFocus(session.RowCount() - 1);
    }
    Report("Event Id 135, flagged view", watch.Seconds(), session);
  }
  for (const char* press : {"All Entries, first press", "All Entries, second press"}) {
    const Stopwatch watch;
    if (session.Flag(kAllEntries, "").outcome != pelmora::FlagOutcome::kDone) {
      return false;
    }
    Report(press, watch.Seconds(), session);
  }
  return true;
}

bool CopyAll(LogSession& session) {
  session.Selection().SelectAll(session.RowCount());
  const Stopwatch watch;
  const pelmora::CopyText copy = session.CopySelection(UINT64_MAX);
  Report("Copy of every row", watch.Seconds(), session);
  std::printf("copy outcome %d, %zu bytes of text\n", static_cast<int>(copy.outcome),
              copy.text.size());
  return copy.outcome == pelmora::CopyOutcome::kDone;
}

bool ExportAll(LogSession& session, const std::string& out) {
  session.Selection().SelectAll(session.RowCount());
  const Stopwatch watch;
  const pelmora::SessionExportResult exported = pelmora::ExportFromSession(
      session, pelmora::ExportChoice::kSelectedRows, pelmora::ExportFormat::kCopyText, out, {});
  Report("Export of every row", watch.Seconds(), session);
  std::printf("%s\n", exported.message.c_str());
  return exported.result.outcome == pelmora::ExportOutcome::kDone;
}

// Every record flagged ("All Entries"), then the table of one field over the flagged records,
// as the Top Values window asks for it.
bool TopValuesOfEveryRecord(const char* path, std::size_t field) {
  if (field >= pelmora::kTopValueFields.size()) {
    return false;
  }
  pelmora::WindowSession window;
  window.Open(path);
  const LogSession& session = window.Session();
  if (!session.HasLog()) {
    return false;
  }
  Stopwatch flagging;
  window.Flag(kAllEntries, "", {});
  Report("All Entries", flagging.Seconds(), session);
  const Stopwatch counting;
  window.CountTopValues(field, pelmora::TopValueRecords::kFlagged, {});
  char step[64];
  std::snprintf(step, sizeof step, "Top Values of %s",
                std::string(pelmora::kTopValueFields[field].label).c_str());
  Report(step, counting.Seconds(), session);
  const pelmora::TopValuesTable& table = window.TopValues();
  std::printf("%s; %zu rows, the first %s with %llu\n", table.Summary().c_str(),
              table.Rows().size(), table.Rows().empty() ? "-" : table.Rows()[0].value.c_str(),
              table.Rows().empty() ? 0ULL : static_cast<unsigned long long>(table.Rows()[0].count));
  return !table.Rows().empty();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 2 ? argv[2] : "";
  if (argc < 3 || ((command == "export-all" || command == "top-values") && argc < 4)) {
    std::fprintf(stderr,
                 "usage: %s LOG flag-all | flag-all-selected | copy-all | export-all OUT | "
                 "top-values FIELD\n",
                 argv[0]);
    return 2;
  }
  char config[] = "/tmp/pelmora-bench-config-XXXXXX";
  if (::mkdtemp(config) == nullptr || ::setenv("XDG_CONFIG_HOME", config, 1) != 0) {
    std::perror("private settings folder");
    return 1;
  }
  if (command == "top-values") {
    const bool counted = TopValuesOfEveryRecord(argv[1], std::strtoul(argv[3], nullptr, 10));
    std::error_code ignored;
    std::filesystem::remove_all(config, ignored);
    return counted ? 0 : 1;
  }
  LogSession session;
  const Stopwatch opening;
  const pelmora::OpenResult opened = session.Open(argv[1]);
  if (opened.outcome != pelmora::OpenOutcome::kLoaded) {
    std::fprintf(stderr, "cannot open %s: %s\n", argv[1], opened.reason.c_str());
    return 1;
  }
  std::printf("%s: %u records\n", argv[1], session.Log().RecordCount());
  Report("Open", opening.Seconds(), session);
  bool ok = false;
  if (command == "flag-all" || command == "flag-all-selected") {
    ok = FlagAllTwice(session, command == "flag-all-selected");
  } else if (command == "copy-all") {
    ok = CopyAll(session);
  } else if (command == "export-all") {
    ok = ExportAll(session, argv[3]);
  } else {
    std::fprintf(stderr, "unknown command %s\n", command.c_str());
    return 2;
  }
  std::error_code ignored;
  std::filesystem::remove_all(config, ignored);
  return ok ? 0 : 1;
}

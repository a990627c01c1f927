// The window's commands over several logs as one timeline, run through the session as the window
// runs them, beside the same commands over one log: open to the first rows, the timeline strip,
// End, Go to a time, a scroll-bar drag (rows read at scattered places), a flag search, and the
// resident memory. A plain program, one process per run, so that the resident figure is this
// run's alone.
//
//   pelmora_bench_log_set [--no-search] LOG|FOLDER [LOG|FOLDER ...]
//
// --no-search leaves out the flag searches (a month of sparse logs would time reading holes).
// One argument that is a log opens it alone; a folder or several arguments open as one timeline.
// The recent-files entry that opening makes goes to a private folder (XDG_CONFIG_HOME is set to a
// fresh folder under /tmp), never to the user's settings.

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_log_files.h"
#include "session/list_columns.h"
#include "session/log_session.h"
#include "session/session_commands.h"
#include "session/window_session.h"
#include "session/window_update.h"

namespace {

constexpr uint32_t kRowsInView = 40;
constexpr int kDragPositions = 200;

long ResidentKiB() {
  return static_cast<long>(pelmora::bench::ResidentBytes() / 1024);
}

double MillisecondsOf(const std::function<void()>& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Every cell of the rows a list of kRowsInView rows shows from `top`, as the window paints them.
std::size_t ReadView(const pelmora::LogSession& session, uint32_t top) {
  std::size_t bytes = 0;
  std::string cell;
  const uint32_t end = std::min(session.RowCount(), top + kRowsInView);
  for (uint32_t row = top; row < end; ++row) {
    for (int column = 0; column < pelmora::kListColumnCount; ++column) {
      if (session.Rows().CellText(row, column, cell)) {
        bytes += cell.size();
      }
    }
  }
  return bytes;
}

void Report(const char* step, double milliseconds, const std::string& detail = {}) {
  std::printf("%-32s %10.2f ms  resident %8ld KiB  %s\n", step, milliseconds, ResidentKiB(),
              detail.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s LOG|FOLDER [LOG|FOLDER ...]\n", argv[0]);
    return 2;
  }
  char config[] = "/tmp/pelmora-bench-config-XXXXXX";
  if (::mkdtemp(config) == nullptr || ::setenv("XDG_CONFIG_HOME", config, 1) != 0) {
    std::perror("private settings folder");
    return 1;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each step as it ends, also into a file
  const bool search = std::string(argv[1]) != "--no-search";
  const std::vector<std::string> paths(argv + (search ? 1 : 2), argv + argc);
  if (paths.empty()) {
    return 2;
  }
  const bool one = paths.size() == 1 && !std::filesystem::is_directory(paths[0]);
  std::printf("resident before opening: %ld KiB\n", ResidentKiB());

  pelmora::WindowSession window;
  std::size_t shown = 0;
  const double openMs = MillisecondsOf([&] {
    [[maybe_unused]] const pelmora::WindowUpdate opened =
        one ? window.Open(paths[0]) : window.OpenLogs(paths);
    shown = ReadView(window.Session(), 0);
  });
  const pelmora::LogSession& session = window.Session();
  if (!session.HasLog() || session.RowCount() == 0) {
    std::fprintf(stderr, "nothing opened\n");
    return 1;
  }
  std::printf("%zu log(s), %u records\n", session.Logs().LogCount(), session.RowCount());
  Report("open to the first rows", openMs, std::to_string(shown) + " bytes of cell text");

  // The strip above the list, as a window 1,200 pixels wide draws it after the open.
  const double stripMs = MillisecondsOf([&] {
    [[maybe_unused]] const pelmora::WindowUpdate drawn = window.ResizeTimeline(1200, 48);
  });
  const pelmora::TimeHistogram& histogram = window.Timeline().Histogram();
  Report("timeline strip, 1,200 px", stripMs,
         std::to_string(histogram.buckets.size()) + " bars, " +
             std::to_string(histogram.timesRead) + " times read" +
             (histogram.estimated ? ", estimated from samples" : ""));

  const uint32_t rows = session.RowCount();
  Report("End (the last rows)",
         MillisecondsOf([&] { shown = ReadView(session, rows - std::min(rows, kRowsInView)); }));

  // A time that exists: that of the middle of the first log, as the Time column shows it (the
  // first log is the real one in the month of BENCHMARKS.md; the others hold holes of zeros).
  const uint32_t middleRow = session.Log().RecordCount() / 2;
  const std::string middleTime =
      session.Rows().CellText(middleRow, static_cast<int>(pelmora::ListColumn::kTime));
  std::string goToStatus;
  const double goToMs = MillisecondsOf([&] {
    const pelmora::WindowUpdate update = window.GoTo(middleTime, {});
    goToStatus = update.result.value_or("");
  });
  Report("Go to a time (first log's middle)", goToMs, middleTime + ": " + goToStatus);

  std::mt19937_64 random(7);
  std::uniform_int_distribution<uint32_t> anywhere(0, rows - 1);
  const double dragMs = MillisecondsOf([&] {
    for (int i = 0; i < kDragPositions; ++i) {
      shown += ReadView(session, anywhere(random));
    }
  });
  char perPosition[64];
  std::snprintf(perPosition, sizeof perPosition, "%.3f ms a position", dragMs / kDragPositions);
  Report("scroll-bar drag, 200 positions", dragMs, perPosition);

  // F5 with every row selected: the selection is carried over as each log's own records, so
  // that a log slotted in by the reload does not move it onto other records.
  [[maybe_unused]] const pelmora::WindowUpdate all = window.SelectAll();
  const double reloadMs = MillisecondsOf(
      [&] { [[maybe_unused]] const pelmora::WindowUpdate reloaded = window.Reload(0, {}); });
  Report("F5 with every row selected", reloadMs,
         std::to_string(session.Selection().Selection().RowCount()) + " rows selected after");

  if (!search) {
    std::error_code ignored;
    std::filesystem::remove_all(config, ignored);
    return 0;
  }
  pelmora::FlagOutcome outcome = pelmora::FlagOutcome::kDone;
  const double flagMs = MillisecondsOf([&] {
    outcome =
        window.Session().Flag(static_cast<int>(pelmora::SearchField::kEventId), "135").outcome;
  });
  Report("flag Event Id 135", flagMs,
         std::to_string(session.Flags().Count()) + " flagged" +
             (outcome == pelmora::FlagOutcome::kDone ? "" : " (not done)"));
  const double descriptionMs = MillisecondsOf([&] {
    outcome = window.Session()
                  .Flag(static_cast<int>(pelmora::SearchField::kDescription), "Grüße")
                  .outcome;
  });
  Report("flag Description 'Grüße'", descriptionMs,
         std::to_string(session.Flags().Count()) + " flagged");

  std::error_code ignored;
  std::filesystem::remove_all(config, ignored);
  return 0;
}

// Times the record list over a 100 GiB sparse log and over a 1,000-record log: the row count to
// the first painted rows, a scroll to the last row, a switch of the row count to 3 and back, and
// the resident memory. Each step ends with a forced paint of the viewport, so that it includes
// the reading and drawing of every cell shown; the huge log has text in its first and last
// records, where the list is painted, and a hole in between.
//
// Run: list_view_bench [repeats] (default 20). It uses the offscreen platform unless
// QT_QPA_PLATFORM says otherwise, and writes its logs to a temporary folder ($TMPDIR) that it
// removes again. Times are reported as the first run, the fastest and the median of the repeats
// after it: on a busy machine the fastest is the steadier figure.

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "logmodel/flagged_list.h"
#include "logmodel/log_record.h"
#include "logmodel/open_log.h"
#include "session/record_rows.h"
#include "viewer/record_list_view.h"

namespace {

using Clock = std::chrono::steady_clock;

uint64_t residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::stoull(line.substr(6));
    }
  }
  return 0;
}

double millisecondsOf(const std::function<void()>& step) {
  const Clock::time_point start = Clock::now();
  step();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Timing {
  double first = 0;    // the first run, with cold caches and page faults
  double fastest = 0;  // of the repeats after it
  double median = 0;
};

Timing timeRepeated(int repeats, const std::function<void()>& prepare,
                    const std::function<void()>& step) {
  std::vector<double> runs;
  for (int i = 0; i <= repeats; ++i) {
    prepare();
    runs.push_back(millisecondsOf(step));
  }
  Timing timing;
  timing.first = runs.front();
  std::vector<double> rest(runs.begin() + 1, runs.end());
  std::sort(rest.begin(), rest.end());
  timing.fastest = rest.empty() ? timing.first : rest.front();
  timing.median = rest.empty() ? timing.first : rest[rest.size() / 2];
  return timing;
}

pelmora::LogRecord sampleRecord(uint32_t i) {
  pelmora::LogRecord record{};
  record.time = 1'700'000'000u + i;
  record.thread = static_cast<int32_t>(i % 17);
  record.object = static_cast<int32_t>(i);
  record.event = 135;
  std::snprintf(record.ipAddress, sizeof record.ipAddress, "10.0.%u.%u", (i >> 8) & 255, i & 255);
  std::snprintf(record.messageId, sizeof record.messageId, "MSG%08u", i);
  std::snprintf(record.description, sizeof record.description,
                "delivery %u accepted for user%u@example.test after content checks", i, i % 97);
  return record;
}

// Writes `count` sample records starting at record `first` of the open file.
bool writeRecords(int fd, uint64_t first, uint32_t count) {
  std::vector<pelmora::LogRecord> records;
  for (uint32_t i = 0; i < count; ++i) {
    records.push_back(sampleRecord(static_cast<uint32_t>(first + i)));
  }
  const auto bytes = static_cast<ssize_t>(records.size() * sizeof(pelmora::LogRecord));
  return ::pwrite(fd, records.data(), static_cast<size_t>(bytes),
                  static_cast<off_t>(first * sizeof(pelmora::LogRecord))) == bytes;
}

std::string text(const Timing& timing) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f / %.2f / %.2f", timing.first, timing.fastest,
                timing.median);
  return buffer;
}

bool writeSmallLog(const std::string& path, uint32_t records) {
  const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
  if (fd < 0) {
    return false;
  }
  const bool written = writeRecords(fd, 0, records);
  ::close(fd);
  return written;
}

// A sparse file of `bytes` bytes whose first and last records carry the same kind of text as
// the small log, so that the pages painted cost the same to draw; the rest is a hole.
bool writeSparseLog(const std::string& path, uint64_t bytes) {
  constexpr uint32_t kWrittenAtEachEnd = 200;
  const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
  if (fd < 0) {
    return false;
  }
  const uint64_t records = pelmora::RecordCountForSize(bytes);
  const bool written = ::ftruncate(fd, static_cast<off_t>(bytes)) == 0 &&
                       writeRecords(fd, 0, kWrittenAtEachEnd) &&
                       writeRecords(fd, records - kWrittenAtEachEnd, kWrittenAtEachEnd);
  ::close(fd);
  return written;
}

void runOn(const char* label, const std::string& path, int repeats) {
  // The window and its backing store come first, so that the memory change is the log's and
  // the list's own.
  RecordListView view;
  view.resize(1000, 700);
  view.show();
  QApplication::processEvents();
  QWidget* viewport = view.viewport();
  const uint64_t rssBefore = residentKiB();

  pelmora::OpenLog log;
  if (!log.LoadRecords(path.c_str())) {
    std::printf("%s: cannot load %s\n", label, path.c_str());
    return;
  }
  const uint32_t count = log.RecordCount();
  pelmora::FlaggedList flags;
  flags.Merge({0, count / 2, count - 1});
  pelmora::RecordRows rows;
  rows.SetSources(&log, &flags);
  // The row count changes as the session changes it: the source first, then the view follows.
  const auto setRowCount = [&](uint32_t rowCount) {
    rows.SetRowCount(rowCount);
    view.rowsChanged();
  };

  const Timing firstPaint = timeRepeated(
      repeats,
      [&] {
        setRowCount(0);
        view.setRows(nullptr);
      },
      [&] {
        view.setRows(&rows);
        setRowCount(count);
        viewport->repaint();
      });
  const Timing toEnd = timeRepeated(
      repeats,
      [&] {
        view.ensureRowVisible(0);
        viewport->repaint();
      },
      [&] {
        view.selectAndFocusRow(count - 1);
        view.ensureRowVisible(count - 1);
        viewport->repaint();
      });
  const Timing switchCount = timeRepeated(
      repeats, [] {},
      [&] {
        setRowCount(3);
        viewport->repaint();
        setRowCount(count);
        viewport->repaint();
      });
  const uint64_t loadsBefore = log.CacheLoads();
  viewport->repaint();
  const uint64_t loadsPerPaint = log.CacheLoads() - loadsBefore;
  const uint64_t rssAfter = residentKiB();

  std::printf("| %s | %u | %s | %s | %s | %llu | %llu KiB | %+lld KiB |\n", label, count,
              text(firstPaint).c_str(), text(toEnd).c_str(), text(switchCount).c_str(),
              static_cast<unsigned long long>(loadsPerPaint),
              static_cast<unsigned long long>(rssAfter),
              static_cast<long long>(rssAfter) - static_cast<long long>(rssBefore));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

  QTemporaryDir folder;
  if (!folder.isValid()) {
    std::printf("cannot create a temporary folder\n");
    return 1;
  }
  const std::string small = folder.filePath("small.pmlog").toStdString();
  const std::string huge = folder.filePath("huge.pmlog").toStdString();
  if (!writeSmallLog(small, 1000) || !writeSparseLog(huge, uint64_t{100} << 30)) {
    std::printf("cannot write the benchmark logs in %s\n", qPrintable(folder.path()));
    return 1;
  }

  std::printf(
      "Milliseconds as first run / fastest / median of %d more; view 1000 x 700 pixels.\n\n",
      repeats);
  std::printf(
      "| log | rows | row count to first paint | scroll to the end | count to 3 and back | "
      "cache loads per paint | VmRSS after | VmRSS change from load to end |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  runOn("1,000 records", small, repeats);
  runOn("100 GiB sparse", huge, repeats);
  runOn("1,000 records again", small, repeats);
  return 0;
}

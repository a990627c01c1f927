// The window in Follow mode while another process appends to its log at a steady rate: how far
// the last row on screen lags behind the file, what the window costs in CPU, and whether its
// resident memory stays flat. A plain Qt program (the window needs its event loop), run on the
// offscreen platform or under an X server.
//
//   viewer_follow_bench PMLOG_WRITER [RATE] [SECONDS] [--mostly-non-ascii]
//                                          (defaults: 10000 records/s, 60 s, English text)

#include <sys/resource.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "logmodel/log_record.h"
#include "viewer/control_ids.h"
#include "viewer/pelmora_log_dlg.h"
#include "viewer/record_list_view.h"

namespace {

// The window is driven as its tests drive it: controls and commands by their id properties.
QWidget* Control(const CPelmoraLogDlg& window, int id) {
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (widget->property(kControlIdProperty).toInt() == id) {
      return widget;
    }
  }
  return nullptr;
}

QAction* Command(const CPelmoraLogDlg& window, int id) {
  for (QAction* action : window.findChildren<QAction*>()) {
    if (action->property(kCommandIdProperty).toInt() == id) {
      return action;
    }
  }
  return nullptr;
}

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// User + system seconds that process `pid` has used so far (from /proc/PID/stat).
double ProcessCpuSeconds(qint64 pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The fields after the command name, which may hold spaces, begin after its ')'.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int number = 3; fields >> field && number <= 15; ++number) {
    if (number == 14 || number == 15) {
      ticks += std::stod(field);
    }
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// VmRSS or VmHWM of this process in MB.
double MemoryMb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) {
      return std::stod(line.substr(key.size() + 1)) / 1024.0;
    }
  }
  return 0;
}

struct Sample {
  double seconds;
  double lagSeconds;
  double rssMb;
};

bool RunWriter(const QString& writer, const QStringList& arguments) {
  return QProcess::execute(writer, arguments) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PMLOG_WRITER [RATE] [SECONDS] [--mostly-non-ascii]\n", argv[0]);
    return 2;
  }
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
  qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
  QApplication app(argc, argv);
  const QString writer = QString::fromLocal8Bit(argv[1]);
  const int rate = argc > 2 ? std::atoi(argv[2]) : 10000;
  const int seconds = argc > 3 ? std::atoi(argv[3]) : 60;
  const QString path = home.filePath("live.pmlog");
  // Greek, Cyrillic and accented text in most descriptions, as servers abroad write them.
  const QStringList language = argc > 4 && std::strcmp(argv[4], "--mostly-non-ascii") == 0
                                   ? QStringList{"--mostly-non-ascii"}
                                   : QStringList{};

  // A log with some history, then the window on it with a live rule and Follow on.
  if (!RunWriter(writer,
                 QStringList{"--out", path, "--records", "100000", "--rate", "0", "--seed", "1"} +
                     language)) {
    std::fprintf(stderr, "cannot run %s\n", argv[1]);
    return 1;
  }
  CPelmoraLogDlg window(path.toStdString());
  window.resize(1000, 700);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) {
    return 1;
  }
  qobject_cast<QComboBox*>(Control(window, control_id::kFieldCombo))->setCurrentIndex(6);
  auto* containing = qobject_cast<QLineEdit*>(Control(window, control_id::kContainingEdit));
  containing->setText(QStringLiteral("spam"));
  QTest::keyClick(containing, Qt::Key_Return);
  QAction* follow = Command(window, command_id::kViewFollow);
  follow->trigger();
  const auto* list = qobject_cast<const RecordListView*>(Control(window, control_id::kRecordList));

  // What a user would otherwise run on the log, in the same run: tail -f, which copies every byte.
  QProcess tail;
  tail.setStandardOutputFile(QProcess::nullDevice());
  tail.start(QStringLiteral("tail"), {"-c", "+1", "-f", path});
  tail.waitForStarted();
  QTest::qWait(500);  // its copy of the records already there is not what is compared
  const double tailCpuAtStart = ProcessCpuSeconds(tail.processId());
  double tailCpuAtWriterEnd = 0;
  QProcess appender;
  appender.start(writer,
                 QStringList{"--out", path, "--records", QString::number(qint64{rate} * seconds),
                             "--rate", QString::number(rate), "--seed", "2"} +
                     language);
  if (!appender.waitForStarted()) {
    return 1;
  }
  std::vector<Sample> samples;
  const Clock::time_point start = Clock::now();
  const double cpuAtStart = CpuSeconds();
  const double rssAtStart = MemoryMb("VmRSS");
  double cpuAtWriterEnd = 0;
  double wallAtWriterEnd = 0;
  QTimer sampler;
  sampler.setInterval(100);
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    const double now = std::chrono::duration<double>(Clock::now() - start).count();
    const auto inFile = static_cast<double>(QFileInfo(path).size() / pelmora::kRecordSize);
    const double shown = static_cast<double>(list->topRow()) + list->fullyVisibleRowCount();
    samples.push_back({now, std::max(0.0, inFile - shown) / rate, MemoryMb("VmRSS")});
  });
  sampler.start();
  QObject::connect(&appender, &QProcess::finished, [&] {
    cpuAtWriterEnd = CpuSeconds();
    tailCpuAtWriterEnd = ProcessCpuSeconds(tail.processId());
    wallAtWriterEnd = std::chrono::duration<double>(Clock::now() - start).count();
    QTimer::singleShot(1500, &app, &QApplication::quit);  // time to show the last records
  });
  app.exec();
  tail.kill();
  tail.waitForFinished();

  std::vector<double> lags;
  for (const Sample& sample : samples) {
    if (sample.seconds <= wallAtWriterEnd) {
      lags.push_back(sample.lagSeconds);
    }
  }
  std::sort(lags.begin(), lags.end());
  const auto at = [&lags](double share) {
    return lags.empty() ? 0.0 : lags[static_cast<size_t>(share * (lags.size() - 1))];
  };
  const double rssAt10s = samples.size() > 100 ? samples[100].rssMb : rssAtStart;
  std::printf("writer: %d records/s for %d s (%.1f s wall)\n", rate, seconds, wallAtWriterEnd);
  std::printf("rows at the end: %u (file %lld records), status bar \"%s\", follow %s\n",
              list->topRow() + list->fullyVisibleRowCount(),
              QFileInfo(path).size() / static_cast<long long>(pelmora::kRecordSize),
              qPrintable(window.findChild<QLabel*>(QStringLiteral("statusCounts"))->text()),
              follow->isChecked() ? "on" : "off");
  std::printf(
      "lag of the last row on screen behind the file: median %.3f s, p99 %.3f s, max %.3f s\n",
      at(0.5), at(0.99), at(1.0));
  const double windowCpu = 100.0 * (cpuAtWriterEnd - cpuAtStart) / wallAtWriterEnd;
  const double tailCpu = 100.0 * (tailCpuAtWriterEnd - tailCpuAtStart) / wallAtWriterEnd;
  std::printf(
      "window CPU while the writer ran: %.1f %% of one core; tail -f: %.1f %%; ratio %.2f\n",
      windowCpu, tailCpu, tailCpu > 0 ? windowCpu / tailCpu : 0.0);
  std::printf(
      "resident memory: %.1f MB at the start, %.1f MB after 10 s, %.1f MB at the end, peak %.1f "
      "MB\n",
      rssAtStart, rssAt10s, samples.empty() ? 0.0 : samples.back().rssMb, MemoryMb("VmHWM"));
  return 0;
}

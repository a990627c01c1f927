// Times the Windows window's record list over a 100 GiB sparse log (344 M records) and over a
// 1,000-record log, under Wine: opening the log (mapping, count, title, recent files), painting
// the first rows, End (the last row selected and painted), a scroll-bar drag to the bottom
// (painted), and the resident memory after the open and its change through the list's steps.
// Every step ends with a synchronous repaint of the list, so it includes reading and drawing each
// cell shown. The huge log holds demo text in its first and last 200 records, where the list is
// painted, and a hole in between.
//
// Run under Wine on a display (Xvfb) so that the painting is real:
//   winviewer_list_bench.exe [repeats]      (default 20)
// Times are the first run / fastest / median of the repeats after it, in milliseconds.

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "logmodel/log_record.h"
#include "tools/demo_log_generator.h"
#include "winviewer/pelmora_log_app.h"
#include "winviewer/pelmora_log_dlg.h"
#include "winviewer/record_list_window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kEdgeRecords = 200;

struct Timing {
  double first = 0;
  double fastest = 0;
  double median = 0;
};

uint64_t ResidentKiB() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return counters.WorkingSetSize / 1024;
}

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

double Milliseconds(const std::function<void()>& step) {
  const Clock::time_point start = Clock::now();
  step();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Timing Repeat(int repeats, const std::function<void()>& prepare,
              const std::function<void()>& step) {
  Timing timing;
  std::vector<double> times;
  for (int i = 0; i <= repeats; ++i) {
    prepare();
    const double ms = Milliseconds(step);
    if (i == 0) {
      timing.first = ms;
    } else {
      times.push_back(ms);
    }
  }
  std::sort(times.begin(), times.end());
  timing.fastest = times.front();
  timing.median = times[times.size() / 2];
  return timing;
}

std::string Format(const Timing& t) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.2f / %.2f / %.2f", t.first, t.fastest, t.median);
  return text;
}

// A demo log of `count` records, or a sparse one of `count` records with demo text at both ends.
bool MakeLog(const std::string& path, uint64_t count) {
  std::string error;
  if (count <= 2 * kEdgeRecords) {
    return pelmora::WriteDemoLog(path, count, 7, error);
  }
  const std::string edges = path + ".edges";
  if (!pelmora::WriteDemoLog(edges, 2 * kEdgeRecords, 7, error)) {
    return false;
  }
  std::vector<pelmora::LogRecord> records(2 * kEdgeRecords);
  FILE* in = std::fopen(edges.c_str(), "rb");
  const bool read = in != nullptr && std::fread(records.data(), sizeof(pelmora::LogRecord),
                                                records.size(), in) == records.size();
  if (in != nullptr) {
    std::fclose(in);
  }
  DeleteFileA(edges.c_str());
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (!read || file == INVALID_HANDLE_VALUE) {
    return false;
  }
  DWORD done = 0;
  const DWORD half = kEdgeRecords * sizeof(pelmora::LogRecord);
  bool ok = WriteFile(file, records.data(), half, &done, nullptr) != FALSE;
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>((count - kEdgeRecords) * sizeof(pelmora::LogRecord));
  ok = ok && SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
  ok = ok && WriteFile(file, records.data() + kEdgeRecords, half, &done, nullptr);
  CloseHandle(file);
  return ok;
}

void Repaint(HWND list) {
  RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Measure(const char* name, const std::string& path, int repeats) {
  pelmora::win::CPelmoraLogDlg dialog("");
  const HWND window = dialog.CreateModeless(nullptr);
  MoveWindow(window, 40, 40, 1040, 760, TRUE);
  Pump();
  const HWND list = GetDlgItem(window, 1000);
  pelmora::win::RecordListWindow& view = *pelmora::win::RecordListWindow::FromHandle(list);
  const Timing open = Repeat(
      repeats, [] {}, [&] { dialog.OpenLogFile(path); });
  const uint64_t opened = ResidentKiB();
  const Timing first = Repeat(
      repeats, [&] { view.SetTopRow(0); }, [&] { Repaint(list); });
  const auto key = [&](WPARAM vk) {
    SetFocus(list);
    SendMessageA(list, WM_KEYDOWN, vk, 1);
    Repaint(list);
  };
  const Timing end = Repeat(
      repeats, [&] { key(VK_HOME); }, [&] { key(VK_END); });
  const Timing drag = Repeat(
      repeats, [&] { key(VK_HOME); },
      [&] {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE;
        GetScrollInfo(list, SB_VERT, &info);
        info.fMask = SIF_POS;
        info.nPos = info.nMax - static_cast<int>(info.nPage) + 1;
        SetScrollInfo(list, SB_VERT, &info, TRUE);
        SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
        Repaint(list);
        SendMessageA(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
        Repaint(list);
      });
  const uint64_t after = ResidentKiB();
  std::printf("| %s | %u | %u | %s | %s | %s | %s | %llu KiB | %+lld KiB |\n", name,
              view.RowCount(), view.TopRow(), Format(open).c_str(), Format(first).c_str(),
              Format(end).c_str(), Format(drag).c_str(), static_cast<unsigned long long>(opened),
              static_cast<long long>(after) - static_cast<long long>(opened));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 20;
  if (!pelmora::win::CPelmoraLogApp::PrepareWindows(GetModuleHandleA(nullptr))) {
    return 1;
  }
  char folder[MAX_PATH] = "";
  GetTempPathA(sizeof(folder), folder);
  const std::string small = std::string(folder) + "pelmora-bench-1000.pmlog";
  const std::string huge = std::string(folder) + "pelmora-bench-100g.pmlog";
  constexpr uint64_t kHugeRecords = (uint64_t{100} << 30) / sizeof(pelmora::LogRecord);
  if (!MakeLog(small, 1000) || !MakeLog(huge, kHugeRecords)) {
    std::fprintf(stderr, "cannot write the benchmark logs in %s\n", folder);
    return 1;
  }
  std::printf(
      "| log | rows | top row after | open | first rows painted | End | drag to the bottom | "
      "resident after open | change from there to the end |\n"
      "|---|---|---|---|---|---|---|---|---|\n");
  Measure("1,000 records", small, repeats);
  Measure("100 GiB sparse", huge, repeats);
  Measure("1,000 records again", small, repeats);
  DeleteFileA(small.c_str());
  DeleteFileA(huge.c_str());
  return 0;
}

// How much resident memory mapping a large log costs a Windows process under Wine, and where it
// comes from: the log loaded as the viewer loads it (OpenLog), three times over, then plain file
// views of growing size. Wine keeps one byte of page bookkeeping for every 4 KiB of a view's
// address range and does not give it back when the view goes; Windows itself keeps none that
// counts as the process's working set.
//
//   mapped_view_memory_bench.exe FILE      (a large, preferably sparse, file; 100 GiB in
//   BENCHMARKS)

#include <windows.h>

#include <psapi.h>

#include <cstdint>
#include <cstdio>

#include "logmodel/open_log.h"

namespace {

int64_t ResidentKiB() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return static_cast<int64_t>(counters.WorkingSetSize / 1024);
}

void PlainView(const char* path, uint64_t gib) {
  const HANDLE file =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  const HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  const int64_t before = ResidentKiB();
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(gib << 30));
  const int64_t mapped = ResidentKiB();
  if (view != nullptr) {
    UnmapViewOfFile(view);
  }
  const int64_t after = ResidentKiB();
  std::printf("| plain view of %3llu GiB | %+lld KiB | %+lld KiB |\n",
              static_cast<unsigned long long>(gib), static_cast<long long>(mapped - before),
              static_cast<long long>(after - before));
  CloseHandle(mapping);
  CloseHandle(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mapped_view_memory_bench FILE\n");
    return 2;
  }
  std::printf("| step | resident added while mapped | left after it is gone |\n|---|---|---|\n");
  for (int round = 1; round <= 3; ++round) {
    const int64_t before = ResidentKiB();
    int64_t loaded = before;
    {
      pelmora::OpenLog log;
      if (!log.LoadRecords(argv[1])) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
      }
      loaded = ResidentKiB();
    }
    std::printf("| OpenLog load %d | %+lld KiB | %+lld KiB |\n", round,
                static_cast<long long>(loaded - before),
                static_cast<long long>(ResidentKiB() - before));
  }
  for (const uint64_t gib : {1, 10, 50}) {
    PlainView(argv[1], gib);
  }
  return 0;
}

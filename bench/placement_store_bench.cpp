// What storing the window's placement costs: one settings transaction (SQLite, with its journal
// written through). The viewer stores it once a moved or resized window has been still for a
// moment, not at every step of a drag; this is the figure that decision rests on.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "session/saved_placement.h"

namespace {

void BM_SaveWindowState(benchmark::State& state) {
  const std::vector<pelmora::WindowRect> screens{{0, 0, 1920, 1050}};
  int32_t step = 0;
  for (auto _ : state) {
    const pelmora::PlacementSaved saved = pelmora::SaveWindowState(
        pelmora::WindowShow::kNormal, pelmora::FrameRect(40 + step % 200, 30, 800, 600), screens,
        pelmora::FrameMargins{1, 20, 1, 5});
    benchmark::DoNotOptimize(saved);
    ++step;
  }
}
BENCHMARK(BM_SaveWindowState)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PlacementForStart(benchmark::State& state) {
  const std::vector<pelmora::WindowRect> screens{{0, 0, 1920, 1050}, {1920, 0, 3200, 1024}};
  (void)pelmora::SaveWindowState(pelmora::WindowShow::kMaximised,
                                 pelmora::FrameRect(2500, 900, 800, 600), screens);
  for (auto _ : state) {
    benchmark::DoNotOptimize(pelmora::PlacementForStart(screens));
  }
}
BENCHMARK(BM_PlacementForStart)->Unit(benchmark::kMicrosecond);

}  // namespace

// The settings go to a folder of their own, never to the user's.
int main(int argc, char** argv) {
  std::string folder =
      (std::filesystem::temp_directory_path() / "pelmora-placement-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}

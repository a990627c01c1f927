#pragma once

#include <cstdint>
#include <string>

namespace pelmora::bench {

// Folder for the generated benchmark logs: $PELMORA_BENCH_DIR or /tmp/pelmora-bench.
std::string BenchDirectory();

// A generated demo log of about `mebibytes` MiB, written once and reused by later runs
// ($PELMORA_BENCH_LOG names an existing log to use instead). Empty on failure.
std::string DemoLogPath(uint64_t mebibytes);

// A sparse file of `records` records (holes read as zeros); made once. Empty on failure.
std::string SparseLogPath(uint64_t records);

// Resident memory of this process in bytes.
uint64_t ResidentBytes();

}  // namespace pelmora::bench

/*
 * Prepares the files the benchmarks read: a folder for them, a generated demo log and a sparse log
 * of zeros, plus the process's resident memory read from /proc. Both logs are made once and reused
 * on later runs whenever a file of the expected byte size exists. Size is the only check, so a
 * file of that size is taken whatever it holds.
 */
#include "bench/bench_log_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "logmodel/log_record.h"
#include "tools/demo_log_generator.h"

namespace pelmora::bench {

namespace {

bool HasSize(const std::string& path, uint64_t size) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && static_cast<uint64_t>(info.st_size) == size;
}

// Loops because write may take fewer bytes than asked; a result of zero or less ends with false.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written <= 0) {
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::string BenchDirectory() {
  const char* folder = std::getenv("PELMORA_BENCH_DIR");
  const std::string path = folder && *folder ? folder : "/tmp/pelmora-bench";
  ::mkdir(path.c_str(), 0755);
  return path;
}

std::string DemoLogPath(uint64_t mebibytes) {
  if (const char* given = std::getenv("PELMORA_BENCH_LOG"); given && *given) {
    return given;
  }
  // Rounded down to whole records, so the file can fall a little short of the mebibytes asked.
  const uint64_t records = mebibytes * 1024 * 1024 / kRecordSize;
  const std::string path = BenchDirectory() + "/demo-" + std::to_string(mebibytes) + ".pmlog";
  if (HasSize(path, records * kRecordSize)) {
    return path;
  }
  std::fprintf(stderr, "writing %s ...\n", path.c_str());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    return {};
  }
  DemoLogGenerator generator(1, records);
  // Records are generated and written 4096 at a time, so memory stays at one block whatever the
  // log's size; the last block is cut to what remains.
  std::vector<LogRecord> block(4096);
  bool ok = true;
  for (uint64_t done = 0; ok && done < records;) {
    const uint64_t now = std::min<uint64_t>(block.size(), records - done);
    for (uint64_t i = 0; i < now; ++i) {
      generator.Next(block[i]);
    }
    ok = WriteAll(fd, block.data(), now * kRecordSize);
    done += now;
  }
  ok = ::close(fd) == 0 && ok;
  return ok ? path : std::string();
}

std::string SparseLogPath(uint64_t records) {
  const std::string path = BenchDirectory() + "/sparse-" + std::to_string(records) + ".pmlog";
  if (HasSize(path, records * kRecordSize)) {
    return path;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    return {};
  }
  // Extending the empty file with ftruncate leaves a hole that reads as zeros, without writing any
  // records.
  const bool ok = ::ftruncate(fd, static_cast<off_t>(records * kRecordSize)) == 0;
  return ::close(fd) == 0 && ok ? path : std::string();
}

uint64_t ResidentBytes() {
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    // The second field of statm counts resident pages; on a read failure it is taken as 0, and the
    // page size converts it to bytes.
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
      resident = 0;
    }
    std::fclose(statm);
  }
  return static_cast<uint64_t>(resident) * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace pelmora::bench

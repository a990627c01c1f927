#include "logmodel/log_fingerprint.h"

#include "logmodel/open_log.h"

namespace pelmora {

uint64_t Fnv1a64(const void* bytes, std::size_t size) {
  constexpr uint64_t kOffsetBasis = 0xCBF29CE484222325u;
  constexpr uint64_t kPrime = 0x100000001B3u;
  uint64_t hash = kOffsetBasis;
  const auto* byte = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) {
    hash = (hash ^ byte[i]) * kPrime;
  }
  return hash;
}

namespace {

// Read through a copy: another process may be rewriting the mapped file meanwhile.
std::optional<uint64_t> FirstRecordHash(const OpenLog& log) {
  LogRecord first{};
  if (!log.CopyRecord(0, first)) {
    return std::nullopt;
  }
  return Fnv1a64(&first, sizeof first);
}

}  // namespace

LogFingerprint FingerprintOf(const OpenLog& log) {
  LogFingerprint fingerprint;
  fingerprint.path = log.Path();
  fingerprint.recordCount = log.RecordCount();
  // Never less than the records counted take: a file cut meanwhile does not shrink the log the
  // flags were made for.
  const uint64_t counted = uint64_t{log.RecordCount()} * kRecordSize;
  uint64_t size = 0;
  fingerprint.size = log.File().CurrentFileSize(size) && size > counted ? size : counted;
  fingerprint.firstRecordHash = FirstRecordHash(log);
  return fingerprint;
}

std::string WhyAnotherLog(const LogFingerprint& saved, const OpenLog& log) {
  const std::string what = "the flags were saved for another log: " + saved.path + " with " +
                           std::to_string(saved.recordCount) + " records";
  if (log.RecordCount() < saved.recordCount) {
    return what + ", and this one holds only " + std::to_string(log.RecordCount());
  }
  if (saved.firstRecordHash && FirstRecordHash(log) != saved.firstRecordHash) {
    return what + ", whose first record differs from this one's";
  }
  return {};
}

}  // namespace pelmora

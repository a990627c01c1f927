#include "logmodel/log_file_shape.h"

#include <algorithm>
#include <string_view>

#include "logmodel/open_log.h"

namespace pelmora {

bool IsStartRecord(const LogRecord& first) {
  // The same reading as the time base's: the first space at or after byte 8.
  constexpr std::size_t kSearchStart = 8;
  const std::string_view text = DescriptionText(first);
  const std::size_t space =
      text.size() > kSearchStart ? text.find(' ', kSearchStart) : std::string_view::npos;
  if (space == std::string_view::npos) {
    return false;
  }
  // As atoi reads it: white space, then an optional sign and at least one digit.
  std::string_view number = text.substr(space + 1);
  number.remove_prefix(std::min(number.find_first_not_of(" \t\n\v\f\r"), number.size()));
  if (!number.empty() && (number.front() == '-' || number.front() == '+')) {
    number.remove_prefix(1);
  }
  return !number.empty() && number.front() >= '0' && number.front() <= '9';
}

bool MayNotBeALog(const LogRecord* first, uint64_t fileSize) {
  if (fileSize < kRecordSize || first == nullptr) {
    return false;  // no row to mislead anyone; a log's first record may still be on its way
  }
  return fileSize % kRecordSize != 0 && !IsStartRecord(*first);
}

bool MayNotBeALog(const OpenLog& log) {
  uint64_t size = 0;
  LogRecord first{};
  if (log.RecordCount() == 0 || !log.File().CurrentFileSize(size) || !log.CopyRecord(0, first)) {
    return false;
  }
  return MayNotBeALog(&first, size);
}

std::string MayNotBeALogNotice(uint64_t fileSize) {
  return "This file may not be a log: its first record is no log start record and its size (" +
         std::to_string(fileSize) + " bytes) is not a whole number of " +
         std::to_string(kRecordSize) + "-byte records.";
}

std::string MayNotBeALogNotice(const OpenLog& log) {
  uint64_t size = 0;
  if (!MayNotBeALog(log) || !log.File().CurrentFileSize(size)) {
    return {};
  }
  return MayNotBeALogNotice(size);
}

}  // namespace pelmora

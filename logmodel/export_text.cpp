#include "logmodel/export_text.h"

#include <atomic>
#include <charconv>
#include <cstring>

#include "logmodel/encoded_text.h"
#include "logmodel/open_log.h"

namespace pelmora {

namespace {

constexpr char kSeparator[] = ",  ";
constexpr std::size_t kSeparatorLength = sizeof kSeparator - 1;
constexpr std::size_t kDecimalWidth = 11;  // "-2147483648"

// The longest line a record can give: time, three numbers, the three text fields at full width
// with every byte in its longest visible form, six separators and CR LF.
constexpr std::size_t kMaxLineLength =
    8 + 3 * kDecimalWidth +
    kMaxVisibleGrowth *
        (LogRecord::kIpAddressWidth + LogRecord::kMessageIdWidth + LogRecord::kDescriptionWidth) +
    6 * kSeparatorLength + 2;

char* PutSeparator(char* at) {
  std::memcpy(at, kSeparator, kSeparatorLength);
  return at + kSeparatorLength;
}

char* PutNumber(char* at, int32_t value) {
  return std::to_chars(at, at + kDecimalWidth, value).ptr;
}

char* PutText(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

}  // namespace

void AppendExportLine(std::string& out, const LogRecord& shared, int64_t timeBase) {
  AppendExportLine(out, shared, timeBase, ControlFormForLocale());
}

void AppendExportLine(std::string& out, const LogRecord& shared, int64_t timeBase,
                      ControlForm form) {
  // The record may lie in a mapping that another process rewrites or truncates: take it once
  // into local memory and render only from that copy, so that a text's length and its bytes
  // come from the same moment and no line carries the NUL bytes of a field emptied meanwhile.
  LogRecord record;
  std::memcpy(&record, &shared, sizeof record);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // The line is assembled on the stack and appended once, so a long export only pays for the
  // string's own geometric growth.
  char line[kMaxLineLength];
  char time[9];
  FormatRecordTime(record.time, timeBase, time);
  char* at = PutText(line, std::string_view(time, 8));
  at = PutNumber(PutSeparator(at), record.thread);
  at = PutNumber(PutSeparator(at), record.object);
  at = PutNumber(PutSeparator(at), record.event);
  // Most text has nothing to change: it is copied as it is and looked at once, all three fields
  // together, and only a line with something to change is written again in its visible form.
  char* const texts = PutSeparator(at);
  at = PutText(texts, IpAddressText(record));
  at = PutText(PutSeparator(at), MessageIdText(record));
  at = PutText(PutSeparator(at), DescriptionText(record));
  if (TextMayNeedChange(std::string_view(texts, static_cast<std::size_t>(at - texts)), form)) {
    at = PutVisibleText(texts, IpAddressText(record), form);
    at = PutVisibleText(PutSeparator(at), MessageIdText(record), form);
    at = PutVisibleText(PutSeparator(at), DescriptionText(record), form);
  }
  *at++ = '\r';
  *at++ = '\n';
  out.append(line, static_cast<std::size_t>(at - line));
}

void AppendDecodedExportLine(std::string& out, const LogRecord& shared, int64_t timeBase,
                             ControlForm form, const TextEncoding& encoding) {
  LogRecord record;
  std::memcpy(&record, &shared, sizeof record);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  char time[9];
  FormatRecordTime(record.time, timeBase, time);
  out.append(time, 8);
  for (const int32_t number : {record.thread, record.object, record.event}) {
    char digits[kDecimalWidth];
    out.append(kSeparator, kSeparatorLength);
    out.append(digits, PutNumber(digits, number));
  }
  std::string decoded;
  for (const std::string_view text :
       {IpAddressText(record), MessageIdText(record), DescriptionText(record)}) {
    out.append(kSeparator, kSeparatorLength);
    decoded.clear();
    AppendUtf8(decoded, text, encoding);
    AppendVisibleText(out, decoded, form);
  }
  out.append("\r\n");
}

}  // namespace pelmora

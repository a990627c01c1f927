/*
 * Renders log records as CSV, spreadsheet-guarded CSV, JSON Lines or the Copy text, and maps
 * format names, extensions and labels through the kExportFormats table. The constructor fixes the
 * format, time base and encoding. SetLogColumn and SetNotes change both the header and every row,
 * so they belong before AppendHeader. AppendRecord dispatches each record to the CSV, JSON or
 * Copy-text renderer. Text fields pass through a reused scratch buffer in UTF-8, and
 * FormatDateTime keeps the local clock of the last quarter hour so most instants skip a full
 * conversion.
 */
#include "logmodel/export_line_writer.h"

#include <charconv>

#include "logmodel/encoded_text.h"
#include "logmodel/export_text.h"
#include "logmodel/locale_encoding.h"
#include "logmodel/open_log.h"
#include "logmodel/text_escapes.h"

namespace pelmora {

namespace {

constexpr std::string_view kCsvHeader =
    "Record,DateTime,Time,Thread,Object,Event,IP,MessageId,Description\r\n";
// 900 seconds, one quarter hour, is the span of the local-clock cache.
constexpr int64_t kQuarterHour = 900;

template <typename Integer>
void AppendNumber(std::string& out, Integer value) {
  // 24 characters hold any 64-bit integer, up to 20 digits plus a sign. to_chars returns the end
  // of the digits it wrote.
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A spreadsheet evaluates a cell that begins with one of these (a tab or CR may precede the
// formula); a ' in front makes the cell text and is not shown.
bool SpreadsheetWouldEvaluate(std::string_view text) {
  return !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' ||
                           text[0] == '\t' || text[0] == '\r');
}

// Writes the last `width` decimal digits right to left, zero-padded. For example, 7 with width 2
// gives "07", and 12345 with width 4 gives "2345".
void PutDigits(char* at, int value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
  for (const ExportFormatEntry& entry : kExportFormats) {
    if (entry.name == name) {
      return entry.format;
    }
  }
  return std::nullopt;
}

namespace {

const ExportFormatEntry& EntryOf(ExportFormat format) {
  for (const ExportFormatEntry& entry : kExportFormats) {
    if (entry.format == format) {
      return entry;
    }
  }
  // kExportFormats ends with the kCopyText entry, so that entry's name, extension and label are
  // the fallback.
  return kExportFormats.back();  // the Copy text, as for any value outside the enumeration
}

}  // namespace

std::string_view ExportFormatName(ExportFormat format) {
  return EntryOf(format).name;
}

std::string_view ExportFormatExtension(ExportFormat format) {
  return EntryOf(format).extension;
}

std::string_view ExportFormatLabel(ExportFormat format) {
  return EntryOf(format).label;
}

ExportLineWriter::ExportLineWriter(ExportFormat format, int64_t timeBase,
                                   const TextEncoding& encoding)
    : format_(format),
      timeBase_(timeBase),
      controlForm_(ControlFormForLocale()),
      encoding_(encoding),
      decodeCopyText_(encoding.GetKind() != TextEncoding::Kind::kLocale) {
  // For any chosen encoding the Copy text is decoded to UTF-8, so its control characters need the
  // UTF-8 visible form instead of the locale's.
  if (decodeCopyText_) {
    controlForm_ = ControlFormForUtf8Text();
  }
}

void ExportLineWriter::SetLogColumn(std::string_view name) {
  logColumn_ = true;
  logName_ = name;
}

void ExportLineWriter::SetNotes(const RecordNotes* notes) {
  // Empty notes count as none, so no Note column or key appears and the output matches a writer
  // without notes.
  notes_ = notes != nullptr && !notes->Empty() ? notes : nullptr;
}

void ExportLineWriter::AppendHeader(std::string& out) const {
  switch (format_) {
    case ExportFormat::kCsv:
    case ExportFormat::kCsvSpreadsheet:
      // The header is written without its CR LF so that Note and Log can be appended before the
      // line ends.
      out.append(kCsvHeader.substr(0, kCsvHeader.size() - 2));
      if (notes_ != nullptr) {
        out.append(",Note");
      }
      if (logColumn_) {
        out.append(",Log");
      }
      out.append("\r\n");
      break;
    case ExportFormat::kJsonLines:
      break;
    case ExportFormat::kCopyText:
      out.append(kExportHeader);
      break;
  }
}

void ExportLineWriter::AppendRecord(std::string& out, uint64_t index, const LogRecord& record) {
  switch (format_) {
    case ExportFormat::kCsv:
      AppendCsv(out, index, record);
      break;
    case ExportFormat::kCsvSpreadsheet:
      AppendCsv(out, index, record);
      break;
    case ExportFormat::kJsonLines:
      AppendJson(out, index, record);
      break;
    case ExportFormat::kCopyText:
      if (decodeCopyText_) {
        AppendDecodedExportLine(out, record, timeBase_, controlForm_, encoding_);
      } else {
        AppendExportLine(out, record, timeBase_, controlForm_);
      }
      break;
  }
}

bool ExportLineWriter::FormatDateTime(uint32_t time) {
  const int64_t t = static_cast<int64_t>(time) - timeBase_;
  // An instant before the time base cannot be converted. CSV then writes an empty DateTime and
  // JSON writes null.
  if (t < 0) {
    return false;
  }
  // For example, t = 1000 gives quarter 1 and offset 100. A cache hit then adds 1 minute and sets
  // second 40.
  const int64_t quarter = t / kQuarterHour;
  LocalDateTime shown;
  if (quarter == cachedQuarter_) {
    const int offset = static_cast<int>(t - quarter * kQuarterHour);
    shown = cachedClock_;
    // Offset is below 900, so at most 14 minutes are added. From an aligned start minute of 0, 15,
    // 30 or 45 this never carries into the hour.
    shown.minute += offset / 60;
    shown.second = offset % 60;
  } else {
    if (!LocalDateTimeOf(t, shown)) {
      return false;
    }
    // A zone whose offset is no whole quarter hour (historic local mean time) is converted
    // instant by instant.
    LocalDateTime start;
    // The cache is kept only when the quarter's start shows second 0 and a minute divisible by 15.
    // Otherwise -1 forces the next call to convert again. shown itself always comes from
    // converting t.
    const bool aligned = LocalDateTimeOf(quarter * kQuarterHour, start) && start.second == 0 &&
                         start.minute % 15 == 0;
    cachedQuarter_ = aligned ? quarter : -1;
    cachedClock_ = start;
  }
  // dateTime_ receives 19 characters, "YYYY-MM-DDTHH:MM:SS", followed by a NUL.
  PutDigits(dateTime_, shown.year, 4);
  dateTime_[4] = '-';
  PutDigits(dateTime_ + 5, shown.month, 2);
  dateTime_[7] = '-';
  PutDigits(dateTime_ + 8, shown.day, 2);
  dateTime_[10] = 'T';
  PutDigits(dateTime_ + 11, shown.hour, 2);
  dateTime_[13] = ':';
  PutDigits(dateTime_ + 14, shown.minute, 2);
  dateTime_[16] = ':';
  PutDigits(dateTime_ + 17, shown.second, 2);
  dateTime_[19] = '\0';
  return true;
}

void ExportLineWriter::AppendCsv(std::string& out, uint64_t index, const LogRecord& record) {
  const bool formulaGuard = format_ == ExportFormat::kCsvSpreadsheet;
  AppendNumber(out, index);
  out.push_back(',');
  AppendCsvQuoted(out, FormatDateTime(record.time) ? std::string_view(dateTime_, 19) : "");
  out.push_back(',');
  char time[9];
  FormatRecordTime(record.time, timeBase_, time);
  AppendCsvQuoted(out, std::string_view(time, 8));
  out.push_back(',');
  AppendNumber(out, record.thread);
  out.push_back(',');
  AppendNumber(out, record.object);
  out.push_back(',');
  AppendNumber(out, record.event);
  for (const std::string_view text :
       {IpAddressText(record), MessageIdText(record), DescriptionText(record)}) {
    out.push_back(',');
    scratch_.clear();
    AppendUtf8(scratch_, text, encoding_);
    // The guard tests the UTF-8 text as exported, so a field that starts with "=" or a tab gets
    // the ' even when the log's bytes were in another encoding.
    if (formulaGuard && SpreadsheetWouldEvaluate(scratch_)) {
      // For example, "=SUM(A1)" becomes "'=SUM(A1)" in csv-spreadsheet, while plain csv keeps it
      // unchanged.
      scratch_.insert(scratch_.begin(), '\'');
    }
    AppendCsvQuoted(out, scratch_);
  }
  if (notes_ != nullptr) {
    out.push_back(',');
    // Notes are looked up by the index truncated to 32 bits.
    const std::string* note = notes_->Find(static_cast<uint32_t>(index));
    // A note is the user's own text, but a spreadsheet would still evaluate one like "=1+1".
    if (note != nullptr && formulaGuard && SpreadsheetWouldEvaluate(*note)) {
      AppendCsvQuoted(out, "'" + *note);
    } else {
      AppendCsvQuoted(out, note != nullptr ? std::string_view(*note) : std::string_view());
    }
  }
  if (logColumn_) {
    out.push_back(',');
    AppendCsvQuoted(out, logName_);
  }
  out.append("\r\n");
}

void ExportLineWriter::AppendJson(std::string& out, uint64_t index, const LogRecord& record) {
  out.append("{\"record\":");
  AppendNumber(out, index);
  out.append(",\"dateTime\":");
  if (FormatDateTime(record.time)) {
    AppendJsonString(out, std::string_view(dateTime_, 19));
  } else {
    out.append("null");
  }
  out.append(",\"time\":");
  char time[9];
  FormatRecordTime(record.time, timeBase_, time);
  AppendJsonString(out, std::string_view(time, 8));
  out.append(",\"thread\":");
  AppendNumber(out, record.thread);
  out.append(",\"object\":");
  AppendNumber(out, record.object);
  out.append(",\"event\":");
  AppendNumber(out, record.event);
  static constexpr std::string_view kTextKeys[] = {
      ",\"ip\":", ",\"messageId\":", ",\"description\":"};
  const std::string_view texts[] = {IpAddressText(record), MessageIdText(record),
                                    DescriptionText(record)};
  // kTextKeys and texts pair by position, which puts the keys in the order ip, messageId,
  // description.
  for (std::size_t i = 0; i < 3; ++i) {
    out.append(kTextKeys[i]);
    scratch_.clear();
    AppendUtf8(scratch_, texts[i], encoding_);
    AppendJsonString(out, scratch_);
  }
  if (notes_ != nullptr) {
    out.append(",\"note\":");
    if (const std::string* note = notes_->Find(static_cast<uint32_t>(index)); note != nullptr) {
      AppendJsonString(out, *note);
    } else {
      out.append("null");
    }
  }
  // The log key comes after note, matching the CSV column order.
  if (logColumn_) {
    out.append(",\"log\":");
    AppendJsonString(out, logName_);
  }
  out.append("}\n");
}

}  // namespace pelmora

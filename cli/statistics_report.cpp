/*
 * Turns a tally of record statistics into the lines of `pmlog stats`. It appends them to the
 * writer's buffer and flushes after each row once the buffer is full. The format string is mapped
 * once to Format. Rows come either all in value order for time keys, or as the most frequent
 * values for other keys. Each row's value is rendered by whether its key holds text, a number or
 * anything else. After the rows, notes about an approximate tally or records with no showable time
 * go to `err`.
 */
#include "cli/statistics_report.h"

#include <string>
#include <utility>
#include <vector>

#include "logmodel/encoded_text.h"
#include "logmodel/text_escapes.h"
#include "logmodel/visible_text.h"

namespace pelmora {

namespace {

enum class Format { kText, kCsv, kJsonLines };

// Keys whose values are bytes of the log: they are read in the chosen encoding, and csv and jsonl
// get them decoded to UTF-8.
bool IsTextValue(StatisticKey key) {
  return key == StatisticKey::kIpAddress || key == StatisticKey::kMessageId ||
         key == StatisticKey::kFirstWord;
}

// Keys whose values print as bare numbers, unquoted in csv and jsonl; any key in neither set is
// quoted or escaped as its text stands.
bool IsNumberValue(StatisticKey key) {
  return key == StatisticKey::kThread || key == StatisticKey::kObject ||
         key == StatisticKey::kEvent;
}

// A value as the text lines show it: as dump shows the field, in the locale's reading or decoded
// from a chosen encoding.
void AppendShownValue(std::string& out, std::string_view value, const TextEncoding& encoding) {
  // In the locale's reading the bytes stay as they are, with the locale's control form; any other
  // encoding is first decoded to UTF-8, so the UTF-8 control form applies.
  if (encoding.GetKind() == TextEncoding::Kind::kLocale) {
    AppendVisibleText(out, value, ControlFormForLocale());
  } else {
    AppendVisibleText(out, Utf8Of(value, encoding), ControlFormForUtf8Text());
  }
}

}  // namespace

void WriteStatistics(const RecordStatistics& statistics, StatisticKey key, uint64_t top,
                     std::string_view format, const TextEncoding& encoding, BlockWriter& writer,
                     std::FILE* err) {
  // Any format other than "csv" or "jsonl", an unknown one included, gives the text lines.
  const Format form = format == "csv"     ? Format::kCsv
                      : format == "jsonl" ? Format::kJsonLines
                                          : Format::kText;
  const bool time = IsTimeKey(key);
  // Time buckets are listed whole in value order and `top` is not used for them; other keys take
  // the most frequent values.
  const std::vector<std::pair<std::string, uint64_t>> rows =
      time ? statistics.tally.InValueOrder()
           : statistics.tally.MostFrequent(static_cast<std::size_t>(top));
  std::string& out = writer.Buffer();
  if (form == Format::kCsv) {
    // The second column is named Start for time buckets, Value otherwise; the CR LF line end
    // matches the rows below.
    out.append(time ? "Count,Start\r\n" : "Count,Value\r\n");
  }
  for (const auto& [tallied, count] : rows) {
    // The tallied key becomes its printed text first; the format then decides how that text is
    // escaped.
    const std::string value = StatisticValueText(key, tallied);
    const std::string countText = std::to_string(count);
    switch (form) {
      case Format::kText:
        out.append(countText).push_back('\t');
        if (IsTextValue(key)) {
          AppendShownValue(out, value, encoding);
        } else {
          out.append(value);
        }
        out.push_back('\n');
        break;
      case Format::kCsv:
        out.append(countText).push_back(',');
        if (IsNumberValue(key)) {
          out.append(value);
        } else {
          // Only text-valued keys are decoded to UTF-8 before quoting; any other value is quoted
          // as it stands.
          AppendCsvQuoted(out, IsTextValue(key) ? Utf8Of(value, encoding) : value);
        }
        out.append("\r\n");
        break;
      case Format::kJsonLines:
        out.append("{\"count\":").append(countText).append(",\"value\":");
        if (IsNumberValue(key)) {
          out.append(value);
        } else {
          AppendJsonString(out, IsTextValue(key) ? Utf8Of(value, encoding) : value);
        }
        out.append("}\n");
        break;
    }
    writer.FlushIfFull();
  }
  if (statistics.tally.Approximate()) {
    std::fprintf(err,
                 "pmlog: more than %zu distinct values: the counts of the values shown may be "
                 "low by up to %llu, and rarer values are left out\n",
                 ValueTally::kDefaultExactValues,
                 static_cast<unsigned long long>(statistics.tally.MaxUndercount()));
  }
  // Records whose time cannot be shown are not in the tally, so their number is reported
  // separately.
  if (statistics.timeless > 0) {
    std::fprintf(err, "pmlog: %llu records have a time the local clock cannot show; not counted\n",
                 static_cast<unsigned long long>(statistics.timeless));
  }
}

}  // namespace pelmora

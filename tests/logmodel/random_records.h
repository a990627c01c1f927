#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "search_test_records.h"

namespace pelmora::testing {

// Records and search texts that stress the text tests: mixed case, non-ASCII bytes (valid and
// invalid UTF-8, characters that lower to ASCII), needles at the field edges, fields without NUL
// and stray text after the terminator.
class RandomRecords {
 public:
  // kMostlyNonAscii: Greek, Cyrillic, Turkish dotted and dotless i, German sharp s, signs that
  // lower to letters of other blocks, invalid and cut-short sequences, and a little ASCII.
  enum class Alphabet { kMixed, kMostlyNonAscii };

  explicit RandomRecords(uint32_t seed, Alphabet alphabet = Alphabet::kMixed)
      : random_(seed), alphabet_(alphabet) {}

  std::string Text(std::size_t maxLength) {
    static constexpr std::string_view kNonAsciiPieces[] = {
        "Î£",     "Ï", "Ï", "Î©",     "â¦",    // Σ σ ς Ω Ohm sign
        "Ð¡",     "Ñ", "Ð", "Ð¿",     "Ð",      // С с П п А
        "Ð°",     "Ð", "Ð¼",   "Ä°",     "Ä±",        // а М м İ ı
        "I",      "i",    "Ã", "áº", "âª",    // ß ẞ Kelvin sign
        "â«", "Ã¥",   "Ã", "k",      "K",         // Angstrom sign å Å
        "ÿ",      "",   "Ã",    "â",   "ð",  // emoji
        "í ", "Èº",   "â±¥",  "spam",   " ",        "Î±Î²", "Ð¡ÐÐÐ"};
    if (alphabet_ == Alphabet::kMostlyNonAscii) {
      std::string text;
      const std::size_t length = Below(maxLength + 1);
      while (text.size() < length) {
        text += kNonAsciiPieces[Below(std::size(kNonAsciiPieces))];
      }
      text.resize(length);  // may cut a character short at the end
      return text;
    }
    static constexpr std::string_view kPieces[] = {
        "a",        "A",    "s",        "S",        "p",
        "P",        "m",    "M",        "k",        "K",
        " ",        ".",    "1",        "0",        "spam",
        "SPAM",     "Spam", "\xC3\x84", "\xC3\xA4", "\xE2\x84\xAA",
        "\xC8\xBA", "\xFF", "\x80",     "\xC3",     "\xCE\xA3",
        "I",        "i"};
    std::string text;
    const std::size_t length = Below(maxLength + 1);
    while (text.size() < length) {
      text += kPieces[Below(std::size(kPieces))];
    }
    text.resize(length);
    return text;
  }

  void FillText(char* field, std::size_t width) {
    std::string text = Text(Below(4) == 0 ? width : width / 3);
    if (Below(3) == 0) {  // a needle right at the end of the field, with no room for a NUL
      text = Text(width);
      text.resize(width);
      const std::string needle = Below(3) == 0   ? "\xD0\xA1\xD0\xBF\xD0\x90\xD0\xBC"
                                 : Below(2) == 0 ? "sPaM"
                                                 : "\xE2\x84\xAA";
      text.replace(width - needle.size(), needle.size(), needle);
    }
    FillField(field, width, text);
    if (text.size() + 1 < width && Below(2) == 0) {  // text after the terminator
      const std::string junk = Text(width);
      std::copy(junk.begin(),
                junk.begin() +
                    static_cast<std::ptrdiff_t>(std::min(junk.size(), width - text.size() - 1)),
                field + text.size() + 1);
    }
  }

  LogRecord Record() {
    static constexpr int32_t kNumbers[] = {0, 1, -1, 42, 135, 136, INT32_MIN, INT32_MAX};
    LogRecord record{};
    record.time = static_cast<uint32_t>(random_());
    record.thread = kNumbers[Below(std::size(kNumbers))];
    record.object = kNumbers[Below(std::size(kNumbers))];
    record.event = kNumbers[Below(std::size(kNumbers))];
    FillText(record.ipAddress, LogRecord::kIpAddressWidth);
    FillText(record.messageId, LogRecord::kMessageIdWidth);
    FillText(record.description, LogRecord::kDescriptionWidth);
    return record;
  }

  std::vector<LogRecord> Records(std::size_t count) {
    std::vector<LogRecord> records;
    for (std::size_t i = 0; i < count; ++i) {
      records.push_back(Record());
    }
    return records;
  }

  // A search text: often a piece of a stored field, so that matches are not rare.
  std::string SearchText(const std::vector<LogRecord>& records) {
    const LogRecord& record = records[Below(records.size())];
    std::string_view source;
    switch (Below(5)) {
      case 0:
        return Text(6);
      case 1:
        source = IpAddressText(record);
        break;
      case 2:
        source = MessageIdText(record);
        break;
      case 3:
        return Text(300);
      default:
        source = DescriptionText(record);
        break;
    }
    const std::size_t from = Below(source.size() + 1);
    return std::string(source.substr(from, Below(source.size() - from + 1)));
  }

  std::size_t Below(std::size_t bound) { return bound == 0 ? 0 : random_() % bound; }

 private:
  std::mt19937 random_;
  Alphabet alphabet_;
};

}  // namespace pelmora::testing

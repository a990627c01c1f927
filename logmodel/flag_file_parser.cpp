/*
 * Checks a flag file line by line and builds the saved flags as it goes. Take splits each line on
 * single spaces and hands it to the header reader until all five header keys have been taken in
 * order. After that, the line's first word picks a handler, and part_ only moves forward, so
 * encoding, steps, ranges and notes must come in that order. Each handler checks its line against
 * the header values read before it, such as the record count, and any failure stores a message and
 * returns false.
 */
#include "logmodel/flag_file_parser.h"

#include "logmodel/flag_query.h"
#include "logmodel/log_record.h"
#include "logmodel/percent_text.h"
#include "logmodel/text_encoding.h"
#include "logmodel/utf8_codec.h"

namespace pelmora {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  // Every space splits, so two spaces in a row give an empty word and an empty line gives one
  // empty word; because the loop runs while start is at most the size, a trailing space also
  // yields an empty word.
  while (start <= line.size()) {
    const std::size_t space = line.find(' ', start);
    const std::size_t end = space == std::string_view::npos ? line.size() : space;
    words.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// A plain decimal (digits only) no larger than `limit`; nothing for anything else.
std::optional<uint64_t> Number(std::string_view text, uint64_t limit) {
  if (text.empty() || text.size() > 20) {
    return std::nullopt;
  }
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    const auto digit = static_cast<uint64_t>(c - '0');
    // Rejects the digit before value * 10 + digit could exceed limit: with limit 255 and value 25,
    // digit 6 gives (255 - 6) / 10 = 24, which is less than 25, so 256 is refused while 255
    // passes.
    if (value > (limit - digit) / 10) {
      return std::nullopt;
    }
    value = value * 10 + digit;
  }
  return value;
}

std::optional<uint64_t> Hex64(std::string_view text) {
  if (text.size() != 16) {
    return std::nullopt;
  }
  uint64_t value = 0;
  for (const char c : text) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) {
      return std::nullopt;
    }
    value = value << 4 | static_cast<uint64_t>(digit);
  }
  return value;
}

// Up to 40 bytes of the file's own text for a message, each byte outside printable ASCII as '?':
// a damaged file must not put control characters on the user's terminal.
std::string Shown(std::string_view text) {
  std::string shown(text.substr(0, 40));
  for (char& c : shown) {
    c = c >= ' ' && c < 0x7F ? c : '?';
  }
  return shown;
}

}  // namespace

bool FlagFileParser::Take(std::string_view line) {
  const std::vector<std::string_view> words = Words(line);
  if (field_ < kHeaderKeys.size()) {
    return TakeHeader(words);
  }
  // Words always returns at least one word, so front() is defined even for an empty line.
  const std::string_view key = words.front();
  // An encoding line is allowed only once and only before the first step.
  if (key == "encoding" && part_ == Part::kHeader && flags_.encoding.empty()) {
    return TakeEncoding(words);
  }
  if (key == "step" && part_ <= Part::kSteps) {
    part_ = Part::kSteps;
    return TakeStep(words);
  }
  if (key == "flagged" && part_ <= Part::kFlagged) {
    part_ = Part::kFlagged;
    return TakeRange(words);
  }
  if (key == "note" && part_ <= Part::kNotes) {
    part_ = Part::kNotes;
    return TakeNote(words);
  }
  // Moving to kEnd means no encoding, step, flagged or note line is accepted after it.
  if (key == "end" && words.size() == 1) {
    part_ = Part::kEnd;
    return true;
  }
  // A known key arriving here broke the order or its condition; any other line is shown trimmed to
  // 40 printable bytes.
  const bool known = key == "encoding" || key == "step" || key == "flagged" || key == "note";
  return Fail(known ? "'" + std::string(key) + "' out of its place"
                    : "unknown line '" + Shown(line) + "'");
}

bool FlagFileParser::Fail(std::string why) {
  error_ = std::move(why);
  return false;
}

bool FlagFileParser::TakeHeader(const std::vector<std::string_view>& words) {
  const std::string_view key = kHeaderKeys[field_];
  if (field_ == 0) {
    // The first line must be exactly the magic word and a version.
    if (words.size() != 2 || words[0] != kFlagFileMagic) {
      return Fail("not a flag file (it does not begin with '" + std::string(kFlagFileMagic) +
                  " 1')");
    }
    // Number gives nothing for a non-number, which compares unequal to the version and is reported
    // the same way.
    if (Number(words[1], UINT64_MAX) != kFlagFileVersion) {
      return Fail("version '" + Shown(words[1]) + "' is not one this program reads (1)");
    }
    ++field_;
    return true;
  }
  if (words.size() != 2 || words[0] != key) {
    return Fail("expected '" + std::string(key) + "'");
  }
  const std::string_view value = words[1];
  ++field_;
  if (key == "log-path") {
    std::optional<std::string> path = PercentDecodedWord(value);
    if (!path) {
      return Fail("a bad escape in the log's path");
    }
    flags_.log.path = std::move(*path);
    return true;
  }
  if (key == "first-record") {
    if (value == "none") {
      // first-record follows log-records, so the count is known here; 'none' is accepted only for
      // a log with no records, which matches the writer's rule.
      return flags_.log.recordCount == 0 || Fail("'first-record none' for a log with records");
    }
    flags_.log.firstRecordHash = Hex64(value);
    if (!flags_.log.firstRecordHash) {
      return Fail("first-record takes 16 hex digits or 'none'");
    }
    return flags_.log.recordCount > 0 || Fail("a first record for a log of no records");
  }
  const bool size = key == "log-size";
  const std::optional<uint64_t> number =
      Number(value, size ? UINT64_MAX : uint64_t{kMaxRecordCount});
  if (!number) {
    return Fail(std::string(key) + " takes a number from 0 to " +
                std::to_string(size ? UINT64_MAX : uint64_t{kMaxRecordCount}));
  }
  (size ? flags_.log.size : flags_.log.recordCount) = *number;
  // log-size comes before log-records, so the count can be checked against it: each record takes
  // at least kRecordSize bytes, so the count may be at most size / kRecordSize, rounded down.
  if (!size && *number > flags_.log.size / kRecordSize) {
    return Fail("log-records is more than log-size holds");
  }
  return true;
}

bool FlagFileParser::TakeEncoding(const std::vector<std::string_view>& words) {
  std::optional<std::string> name;
  if (words.size() == 2) {
    name = PercentDecodedWord(words[1]);
  }
  std::optional<TextEncoding> encoding;
  if (name) {
    encoding = TextEncoding::Named(*name);
  }
  // A name that resolves to the locale kind is refused, because the locale's encoding is saved as
  // no encoding line at all.
  if (!encoding || encoding->GetKind() == TextEncoding::Kind::kLocale) {
    return Fail("encoding takes the name of an encoding this program knows");
  }
  // The name is stored as the encoding reports it, not as the file spelled it.
  flags_.encoding = encoding->Name();
  return true;
}

bool FlagFileParser::TakeStep(const std::vector<std::string_view>& words) {
  // The operation word is searched for linearly; its position becomes the FlagOperation value, the
  // same indexing the writer uses.
  std::size_t operation = 0;
  while (operation < kFlagOperationWords.size() &&
         (words.size() < 2 || words[1] != kFlagOperationWords[operation])) {
    ++operation;
  }
  if (operation == kFlagOperationWords.size()) {
    return Fail("step takes flag, unflag, keep, invert or trace");
  }
  FlagStep step;
  step.operation = static_cast<FlagOperation>(operation);
  if (step.operation == FlagOperation::kInvert) {
    flags_.steps.push_back(std::move(step));
    return words.size() == 2 || Fail("step invert takes nothing more");
  }
  if (words.size() != 4) {
    return Fail("step " + Shown(words[1]) + " takes a field and a text");
  }
  const std::optional<std::string> field = PercentDecodedWord(words[2]);
  step.field = -1;
  // A failed decode leaves field at -1 and is reported as an unknown field.
  for (std::size_t i = 0; field && i < kSearchFieldNames.size(); ++i) {
    if (*field == kSearchFieldNames[i]) {
      step.field = static_cast<int>(i);
    }
  }
  if (step.field < 0) {
    return Fail("unknown field '" + Shown(words[2]) + "'");
  }
  if (step.operation == FlagOperation::kTrace &&
      step.field != static_cast<int>(SearchField::kMessageId)) {
    return Fail("step trace takes the field MessageId");
  }
  std::optional<std::string> text = PercentDecodedWord(words[3]);
  if (!text) {
    return Fail("a bad escape in the step's text");
  }
  step.text = std::move(*text);
  flags_.steps.push_back(std::move(step));
  return true;
}

bool FlagFileParser::TakeRange(const std::vector<std::string_view>& words) {
  // There must be exactly one word after the key, and it must hold a dash; any other word count
  // leaves dash at npos.
  const std::size_t dash = words.size() == 2 ? words[1].find('-') : std::string_view::npos;
  if (dash == std::string_view::npos) {
    return Fail("flagged takes a range FIRST-LAST");
  }
  const std::optional<uint64_t> first = Number(words[1].substr(0, dash), UINT32_MAX);
  const std::optional<uint64_t> last = Number(words[1].substr(dash + 1), UINT32_MAX);
  if (!first || !last) {
    return Fail("flagged takes a range FIRST-LAST of record numbers");
  }
  if (*first > *last) {
    return Fail("the range " + std::to_string(*first) + "-" + std::to_string(*last) +
                " ends before it begins");
  }
  if (*last >= flags_.log.recordCount) {
    return Fail("record " + std::to_string(*last) + " is past the log's " +
                std::to_string(flags_.log.recordCount) + " records");
  }
  // nextFlagged_ is one past the previous range's end, so ranges must ascend without overlapping:
  // 0-4 then 5-7 passes, while 0-4 then 4-7 fails.
  if (nextFlagged_ && *first < *nextFlagged_) {
    return Fail("the ranges are not ascending and apart");
  }
  // The end passed is last + 1, one past the inclusive range written in the file.
  flags_.flagged.AddRange(static_cast<uint32_t>(*first), *last + 1);
  nextFlagged_ = *last + 1;
  return true;
}

bool FlagFileParser::TakeNote(const std::vector<std::string_view>& words) {
  if (words.size() != 3) {
    return Fail("note takes a record number and a text");
  }
  const std::optional<uint64_t> record = Number(words[1], UINT32_MAX);
  // Comparing with recordCount also covers a count of zero, where no note can be valid.
  if (!record || *record >= flags_.log.recordCount) {
    return Fail("note takes a record number below the log's " +
                std::to_string(flags_.log.recordCount) + " records");
  }
  // Strictly ascending order rules out two notes on one record, as the writer's check does.
  if (!flags_.notes.empty() && *record <= flags_.notes.back().record) {
    return Fail("the notes are not in ascending record order, one per record");
  }
  std::optional<std::string> text = PercentDecodedWord(words[2]);
  if (!text || !IsValidUtf8(*text)) {
    return Fail("the note's text has a bad escape or is not UTF-8");
  }
  flags_.notes.push_back({static_cast<uint32_t>(*record), std::move(*text)});
  return true;
}

}  // namespace pelmora

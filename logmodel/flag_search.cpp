#include "logmodel/flag_search.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "logmodel/c_number.h"
#include "logmodel/description_scanner.h"
#include "logmodel/text_case.h"

namespace pelmora {

namespace {

constexpr int32_t kUbeRejectEvent = 135;
constexpr int32_t kUbeDeleteEvent = 136;
constexpr uint32_t kProgressInterval = 1u << 18;

// The search text is a C string: it ends at its first NUL, as the text box's contents would.
std::string_view SearchText(const FlagQuery& query) {
  const std::string_view text = query.text;
  return text.substr(0, text.find('\0'));
}

bool IpAddressStartsWith(const LogRecord& record, std::string_view prefix) {
  // strncmp over the first n bytes; the text has no NUL, so a stored address shorter than the
  // text already differs at its terminator. The field is never read past its 16 bytes.
  if (prefix.size() > LogRecord::kIpAddressWidth) {
    return false;
  }
  return std::memcmp(record.ipAddress, prefix.data(), prefix.size()) == 0;
}

bool LoweredContains(std::string_view text, std::string_view needle) {
  if (needle.empty()) {
    return true;
  }
  return LowerCase(text).find(needle) != std::string::npos;
}

bool IsUbeBlockEvent(int32_t event) {
  return event == kUbeRejectEvent || event == kUbeDeleteEvent;
}

// Runs `testBlock(begin, end, found)` over records [0, count) in blocks, reporting progress
// between blocks.
template <typename BlockTest>
std::optional<std::vector<uint32_t>> ScanBlocks(uint32_t count, const SearchProgress& progress,
                                                BlockTest&& testBlock, bool expectAll = false) {
  std::vector<uint32_t> found;
  if (expectAll) {
    found.reserve(count);
  }
  uint64_t begin = 0;
  while (begin < count) {
    const uint64_t end = std::min<uint64_t>(count, begin + kProgressInterval);
    testBlock(begin, end, found);
    begin = end;
    if (progress && !progress(begin)) {
      return std::nullopt;
    }
  }
  return found;
}

// Tests records [0, count) one by one with `matches(index)`.
template <typename Test>
std::optional<std::vector<uint32_t>> ScanRecords(uint32_t count, const SearchProgress& progress,
                                                 Test&& matches, bool expectAll = false) {
  return ScanBlocks(
      count, progress,
      [&matches](uint64_t begin, uint64_t end, std::vector<uint32_t>& found) {
        for (uint64_t i = begin; i < end; ++i) {
          if (matches(i)) {
            found.push_back(static_cast<uint32_t>(i));
          }
        }
      },
      expectAll);
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::optional<std::vector<uint32_t>> SearchIpAddresses(const LogRecord* records, uint32_t count,
                                                       std::string_view prefix,
                                                       const SearchProgress& progress) {
  if (prefix.size() > LogRecord::kIpAddressWidth) {
    return ScanRecords(count, progress, [](uint64_t) { return false; });
  }
  // The first n bytes of the field against the text, as two masked 64-bit compares.
  std::array<unsigned char, LogRecord::kIpAddressWidth> wantedBytes{};
  std::array<unsigned char, LogRecord::kIpAddressWidth> maskBytes{};
  std::memcpy(wantedBytes.data(), prefix.data(), prefix.size());
  std::memset(maskBytes.data(), 0xFF, prefix.size());
  uint64_t wanted[2];
  uint64_t mask[2];
  std::memcpy(wanted, wantedBytes.data(), sizeof wanted);
  std::memcpy(mask, maskBytes.data(), sizeof mask);
  return ScanRecords(count, progress, [&](uint64_t i) {
    uint64_t stored[2];
    std::memcpy(stored, records[i].ipAddress, sizeof stored);
    return (((stored[0] ^ wanted[0]) & mask[0]) | ((stored[1] ^ wanted[1]) & mask[1])) == 0;
  });
}

std::optional<std::vector<uint32_t>> SearchMessageIds(const LogRecord* records, uint32_t count,
                                                      std::string_view text,
                                                      const SearchProgress& progress) {
  const LowerCaseTraits traits = CurrentLowerCaseTraits();
  if (!traits.asciiFoldOnly) {
    return ScanRecords(count, progress,
                       [&](uint64_t i) { return LowerCase(MessageIdText(records[i])) == text; });
  }
  const char wantedFirst = text.empty() ? '\0' : text.front();
  std::string lowered;
  return ScanRecords(count, progress, [&](uint64_t i) {
    const char* stored = records[i].messageId;
    // An ASCII first byte is a character of its own and lowers to its fold: a cheap, final no.
    if (static_cast<unsigned char>(stored[0]) < 0x80 && AsciiFold(stored[0]) != wantedFirst) {
      return false;
    }
    const std::string_view id = MessageIdText(records[i]);
    if (!traits.highBytesUnchanged && !IsAscii(id)) {
      lowered.clear();
      AppendLowerCase(id, lowered);
      return lowered == text;
    }
    return id.size() == text.size() &&
           std::equal(id.begin(), id.end(), text.begin(),
                      [](char stored, char wanted) { return AsciiFold(stored) == wanted; });
  });
}

std::optional<std::vector<uint32_t>> SearchDescriptions(const LogRecord* records, uint32_t count,
                                                        std::string_view text, bool ubeBlockOnly,
                                                        const SearchProgress& progress) {
  const LowerCaseTraits traits = CurrentLowerCaseTraits();
  // The ASCII scanner is exact when the locale folds ASCII plainly and the needle cannot meet
  // bytes that the locale would change; otherwise every record takes the exact path.
  const bool scannerApplies = traits.asciiFoldOnly && text.size() <= LogRecord::kDescriptionWidth &&
                              (traits.highBytesUnchanged || IsAscii(text));
  if (!scannerApplies) {
    return ScanRecords(count, progress, [&](uint64_t i) {
      return (!ubeBlockOnly || IsUbeBlockEvent(records[i].event)) &&
             LoweredContains(DescriptionText(records[i]), text);
    });
  }
  const DescriptionScanner scanner(text);
  std::string lowered;
  // A miss in a text with non-ASCII bytes is final only where the locale leaves those bytes
  // alone; elsewhere a non-ASCII character may lower to ASCII (the Kelvin sign to k).
  const auto exactlyContains = [&](const LogRecord& record) {
    if (traits.highBytesUnchanged) {
      return false;
    }
    lowered.clear();
    AppendLowerCase(DescriptionText(record), lowered);
    return lowered.find(text) != std::string::npos;
  };
  // A hit is final: an ASCII needle found among ASCII characters is found after lowering too.
  const auto scanOne = [&](uint64_t i) {
    // Every record but the last is followed by another 312 bytes, more than the scanner's slack.
    const DescriptionScanner::Result result = i + 1 < count
                                                  ? scanner.Scan(records[i].description)
                                                  : scanner.ScanBounded(records[i].description);
    return result.found || (result.nonAscii && exactlyContains(records[i]));
  };
  if (ubeBlockOnly) {
    return ScanRecords(count, progress,
                       [&](uint64_t i) { return IsUbeBlockEvent(records[i].event) && scanOne(i); });
  }
  return ScanBlocks(
      count, progress, [&](uint64_t begin, uint64_t end, std::vector<uint32_t>& found) {
        constexpr uint64_t kBatch = 4096;
        std::array<uint8_t, kBatch> results;
        const uint64_t scannedEnd = std::min<uint64_t>(end, count - 1);
        for (uint64_t batch = begin; batch < scannedEnd; batch += kBatch) {
          const uint64_t size = std::min(kBatch, scannedEnd - batch);
          scanner.ScanMany(records[batch].description, kRecordSize, size, results.data());
          for (uint64_t k = 0; k < size; ++k) {
            const uint8_t bits = results[k];
            if ((bits & DescriptionScanner::kFoundBit) ||
                ((bits & DescriptionScanner::kNonAsciiBit) &&
                 exactlyContains(records[batch + k]))) {
              found.push_back(static_cast<uint32_t>(batch + k));
            }
          }
        }
        if (end == count && scanOne(count - 1)) {
          found.push_back(count - 1);
        }
      });
}

}  // namespace

FlagQuery MakeFlagQuery(int field, std::string_view containingText) {
  const std::string_view asTyped = containingText.substr(0, containingText.find('\0'));
  FlagQuery query;
  query.field = field;
  query.text = LowerCase(asTyped);
  query.number = ParseCLong(asTyped);
  return query;
}

bool RecordMatches(const LogRecord& record, const FlagQuery& query) {
  const std::string_view text = SearchText(query);
  switch (query.field) {
    case static_cast<int>(SearchField::kAllEntries):
      return true;
    case static_cast<int>(SearchField::kThreadId):
      return record.thread == query.number;
    case static_cast<int>(SearchField::kObjectId):
      return record.object == query.number;
    case static_cast<int>(SearchField::kEventId):
      return record.event == query.number;
    case static_cast<int>(SearchField::kIpAddress):
      return IpAddressStartsWith(record, text);
    case static_cast<int>(SearchField::kMessageId):
      return LowerCase(MessageIdText(record)) == text;
    case static_cast<int>(SearchField::kDescription):
      return LoweredContains(DescriptionText(record), text);
    case static_cast<int>(SearchField::kUbeBlock):
      return IsUbeBlockEvent(record.event) && LoweredContains(DescriptionText(record), text);
    default:
      return false;
  }
}

std::optional<std::vector<uint32_t>> FlagSearch(const LogRecord* records, uint32_t count,
                                                const FlagQuery& query,
                                                const SearchProgress& progress) {
  if (count == 0) {
    return std::vector<uint32_t>{};
  }
  const std::string_view text = SearchText(query);
  const int32_t number = query.number;
  switch (query.field) {
    case static_cast<int>(SearchField::kAllEntries):
      return ScanRecords(
          count, progress, [](uint64_t) { return true; }, true);
    case static_cast<int>(SearchField::kThreadId):
      return ScanRecords(count, progress,
                         [records, number](uint64_t i) { return records[i].thread == number; });
    case static_cast<int>(SearchField::kObjectId):
      return ScanRecords(count, progress,
                         [records, number](uint64_t i) { return records[i].object == number; });
    case static_cast<int>(SearchField::kEventId):
      return ScanRecords(count, progress,
                         [records, number](uint64_t i) { return records[i].event == number; });
    case static_cast<int>(SearchField::kIpAddress):
      return SearchIpAddresses(records, count, text, progress);
    case static_cast<int>(SearchField::kMessageId):
      return SearchMessageIds(records, count, text, progress);
    case static_cast<int>(SearchField::kDescription):
      return SearchDescriptions(records, count, text, false, progress);
    case static_cast<int>(SearchField::kUbeBlock):
      return SearchDescriptions(records, count, text, true, progress);
    default:
      return ScanRecords(count, progress, [](uint64_t) { return false; });
  }
}

}  // namespace pelmora

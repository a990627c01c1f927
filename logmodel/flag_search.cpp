#include "logmodel/flag_search.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <utility>

#include "logmodel/c_number.h"
#include "logmodel/description_scanner.h"
#include "logmodel/open_log.h"
#include "logmodel/record_chunk_reader.h"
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

// Appends the indices of the matches among block[0, size), numbered from `firstIndex`.
// `slackAfter`: the bytes after the block's last record may be read (another record of the same
// file, or padding), so the scanner need not bound its reads there.
using BlockTest = std::function<void(const LogRecord* block, uint32_t size, uint64_t firstIndex,
                                     bool slackAfter, std::vector<uint32_t>& found)>;

// How one query is tested, prepared once per search and applied block after block.
struct BlockSearch {
  BlockTest test;
  bool readsRecords = true;  // false when the answer does not depend on the records' bytes
  bool matchesAll = false;   // every record matches: the result is reserved whole
};

// A block test that asks `matches(record)` of each record in turn.
template <typename Test>
BlockTest EachRecord(Test matches) {
  return [matches = std::move(matches)](const LogRecord* block, uint32_t size, uint64_t firstIndex,
                                        bool, std::vector<uint32_t>& found) mutable {
    for (uint32_t k = 0; k < size; ++k) {
      if (matches(block[k])) {
        found.push_back(static_cast<uint32_t>(firstIndex + k));
      }
    }
  };
}

BlockSearch Constant(bool answer) {
  BlockSearch search;
  search.readsRecords = false;
  search.matchesAll = answer;
  search.test = [answer](const LogRecord*, uint32_t size, uint64_t firstIndex, bool,
                         std::vector<uint32_t>& found) {
    if (answer) {
      for (uint32_t k = 0; k < size; ++k) {
        found.push_back(static_cast<uint32_t>(firstIndex + k));
      }
    }
  };
  return search;
}

template <typename Test>
BlockSearch PerRecord(Test matches) {
  BlockSearch search;
  search.test = EachRecord(std::move(matches));
  return search;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

BlockSearch SearchIpAddresses(std::string_view prefix) {
  if (prefix.size() > LogRecord::kIpAddressWidth) {
    return Constant(false);
  }
  // The first n bytes of the field against the text, as two masked 64-bit compares.
  std::array<unsigned char, LogRecord::kIpAddressWidth> wantedBytes{};
  std::array<unsigned char, LogRecord::kIpAddressWidth> maskBytes{};
  std::memcpy(wantedBytes.data(), prefix.data(), prefix.size());
  std::memset(maskBytes.data(), 0xFF, prefix.size());
  std::array<uint64_t, 2> wanted;
  std::array<uint64_t, 2> mask;
  std::memcpy(wanted.data(), wantedBytes.data(), sizeof wanted);
  std::memcpy(mask.data(), maskBytes.data(), sizeof mask);
  return PerRecord([wanted, mask](const LogRecord& record) {
    uint64_t stored[2];
    std::memcpy(stored, record.ipAddress, sizeof stored);
    return (((stored[0] ^ wanted[0]) & mask[0]) | ((stored[1] ^ wanted[1]) & mask[1])) == 0;
  });
}

BlockSearch SearchMessageIds(std::string_view textView) {
  const LowerCaseTraits traits = CurrentLowerCaseTraits();
  std::string text(textView);
  if (!traits.asciiFoldOnly) {
    return PerRecord(
        [text](const LogRecord& record) { return LowerCase(MessageIdText(record)) == text; });
  }
  const char wantedFirst = text.empty() ? '\0' : text.front();
  return PerRecord(
      [traits, text, wantedFirst, lowered = std::string()](const LogRecord& record) mutable {
        const char* stored = record.messageId;
        // An ASCII first byte is a character of its own and lowers to its fold: a cheap, final no.
        if (static_cast<unsigned char>(stored[0]) < 0x80 && AsciiFold(stored[0]) != wantedFirst) {
          return false;
        }
        const std::string_view id = MessageIdText(record);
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

// The Description test with the ASCII scanner, for a locale and needle where it is exact.
class ScannedDescriptions {
 public:
  ScannedDescriptions(std::string_view text, bool highBytesUnchanged, bool ubeBlockOnly)
      : text_(text),
        scanner_(text),
        highBytesUnchanged_(highBytesUnchanged),
        ubeBlockOnly_(ubeBlockOnly) {}

  void operator()(const LogRecord* block, uint32_t size, uint64_t firstIndex, bool slackAfter,
                  std::vector<uint32_t>& found) {
    if (size == 0) {
      return;
    }
    const uint32_t scanned = slackAfter ? size : size - 1;
    if (ubeBlockOnly_) {
      for (uint32_t k = 0; k < scanned; ++k) {
        if (IsUbeBlockEvent(block[k].event) &&
            Matches(block[k], scanner_.Scan(block[k].description))) {
          found.push_back(static_cast<uint32_t>(firstIndex + k));
        }
      }
    } else {
      constexpr uint32_t kBatch = 4096;
      std::array<uint8_t, kBatch> results;
      for (uint32_t batch = 0; batch < scanned; batch += kBatch) {
        const uint32_t batchSize = std::min(kBatch, scanned - batch);
        scanner_.ScanMany(block[batch].description, kRecordSize, batchSize, results.data());
        for (uint32_t k = 0; k < batchSize; ++k) {
          const uint8_t bits = results[k];
          if ((bits & DescriptionScanner::kFoundBit) ||
              ((bits & DescriptionScanner::kNonAsciiBit) && ExactlyContains(block[batch + k]))) {
            found.push_back(static_cast<uint32_t>(firstIndex + batch + k));
          }
        }
      }
    }
    // The last record of a block that nothing readable follows (the end of a mapping).
    const LogRecord& last = block[size - 1];
    if (!slackAfter && (!ubeBlockOnly_ || IsUbeBlockEvent(last.event)) &&
        Matches(last, scanner_.ScanBounded(last.description))) {
      found.push_back(static_cast<uint32_t>(firstIndex + size - 1));
    }
  }

 private:
  // A hit is final: an ASCII needle found among ASCII characters is found after lowering too.
  bool Matches(const LogRecord& record, DescriptionScanner::Result result) {
    return result.found || (result.nonAscii && ExactlyContains(record));
  }

  // A miss in a text with non-ASCII bytes is final only where the locale leaves those bytes
  // alone; elsewhere a non-ASCII character may lower to ASCII (the Kelvin sign to k).
  bool ExactlyContains(const LogRecord& record) {
    if (highBytesUnchanged_) {
      return false;
    }
    lowered_.clear();
    AppendLowerCase(DescriptionText(record), lowered_);
    return lowered_.find(text_) != std::string::npos;
  }

  std::string text_;
  DescriptionScanner scanner_;
  bool highBytesUnchanged_;
  bool ubeBlockOnly_;
  std::string lowered_;
};

BlockSearch SearchDescriptions(std::string_view text, bool ubeBlockOnly) {
  const LowerCaseTraits traits = CurrentLowerCaseTraits();
  // The ASCII scanner is exact when the locale folds ASCII plainly and the needle cannot meet
  // bytes that the locale would change; otherwise every record takes the exact path.
  const bool scannerApplies = traits.asciiFoldOnly && text.size() <= LogRecord::kDescriptionWidth &&
                              (traits.highBytesUnchanged || IsAscii(text));
  if (!scannerApplies) {
    return PerRecord([ubeBlockOnly, text = std::string(text)](const LogRecord& record) {
      return (!ubeBlockOnly || IsUbeBlockEvent(record.event)) &&
             LoweredContains(DescriptionText(record), text);
    });
  }
  BlockSearch search;
  search.test = ScannedDescriptions(text, traits.highBytesUnchanged, ubeBlockOnly);
  return search;
}

BlockSearch MakeBlockSearch(const FlagQuery& query) {
  const std::string_view text = SearchText(query);
  const int32_t number = query.number;
  switch (query.field) {
    case static_cast<int>(SearchField::kAllEntries):
      return Constant(true);
    case static_cast<int>(SearchField::kThreadId):
      return PerRecord([number](const LogRecord& record) { return record.thread == number; });
    case static_cast<int>(SearchField::kObjectId):
      return PerRecord([number](const LogRecord& record) { return record.object == number; });
    case static_cast<int>(SearchField::kEventId):
      return PerRecord([number](const LogRecord& record) { return record.event == number; });
    case static_cast<int>(SearchField::kIpAddress):
      return SearchIpAddresses(text);
    case static_cast<int>(SearchField::kMessageId):
      return SearchMessageIds(text);
    case static_cast<int>(SearchField::kDescription):
      return SearchDescriptions(text, false);
    case static_cast<int>(SearchField::kUbeBlock):
      return SearchDescriptions(text, true);
    default:
      return Constant(false);
  }
}

std::vector<uint32_t> EmptyResult(const BlockSearch& search, uint32_t count) {
  std::vector<uint32_t> found;
  if (search.matchesAll) {
    found.reserve(count);
  }
  return found;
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
  BlockSearch search = MakeBlockSearch(query);
  std::vector<uint32_t> found = EmptyResult(search, count);
  uint64_t begin = 0;
  while (begin < count) {
    const uint64_t end = std::min<uint64_t>(count, begin + kProgressInterval);
    // Inside the mapping every block but the last is followed by the next record.
    search.test(records + begin, static_cast<uint32_t>(end - begin), begin, end < count, found);
    begin = end;
    if (progress && !progress(begin)) {
      return std::nullopt;
    }
  }
  return found;
}

std::optional<std::vector<uint32_t>> FlagSearch(const OpenLog& log, const FlagQuery& query,
                                                const SearchProgress& progress) {
  const uint32_t count = log.RecordCount();
  BlockSearch search = MakeBlockSearch(query);
  if (count == 0 || !search.readsRecords) {
    return FlagSearch(log.Records(), count, query, progress);
  }
  std::vector<uint32_t> found = EmptyResult(search, count);
  RecordChunkReader reader(log.File(), log.Records());
  uint64_t begin = 0;
  while (begin < count) {
    const uint32_t size =
        static_cast<uint32_t>(std::min<uint64_t>(count - begin, reader.ChunkRecords()));
    // Progress after every chunk rather than every kProgressInterval records: from a cold disk
    // a chunk takes milliseconds, and Cancel must answer promptly.
    search.test(reader.Read(begin, size), size, begin, /*slackAfter=*/true, found);
    begin += size;
    if (progress && !progress(begin)) {
      return std::nullopt;
    }
  }
  return found;
}

}  // namespace pelmora

/*
 * Turns a FlagQuery into a BlockSearch whose test appends the indices of a block's matching
 * records. Numeric fields compare one integer per record, and the IP address field does a masked
 * prefix compare. Message ID does a folded whole-field equality behind a first-byte table, and
 * Description runs a DescriptionScanner in batches. A needle that cannot be folded falls back to
 * lowercasing each field. Unmatchable needles, text outside the encoding and unknown fields become
 * Constant(false), which reads no records.
 */
#include "logmodel/block_search.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "logmodel/description_scanner.h"
#include "logmodel/folded_needle.h"
#include "logmodel/text_case.h"

namespace pelmora {

namespace {

// A block test that asks `matches(record)` of each record in turn.
template <typename Test>
BlockSearch PerRecord(Test matches) {
  // Indices are narrowed from firstIndex + k to uint32_t, and slackAfter is ignored by per-record
  // tests.
  BlockSearch search;
  search.test = [matches = std::move(matches)](const LogRecord* block, uint32_t size,
                                               uint64_t firstIndex, bool,
                                               std::vector<uint32_t>& found) {
    for (uint32_t k = 0; k < size; ++k) {
      if (matches(block[k])) {
        found.push_back(static_cast<uint32_t>(firstIndex + k));
      }
    }
  };
  return search;
}

BlockSearch Constant(bool answer) {
  BlockSearch search;
  // The flags let callers skip reading the block, but the test still appends every index when
  // answer is true and none otherwise.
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

BlockSearch SearchIpAddresses(std::string_view prefix) {
  if (prefix.size() > LogRecord::kIpAddressWidth) {
    return Constant(false);
  }
  // The first n bytes of the field against the text, as two masked 64-bit compares.
  std::array<unsigned char, LogRecord::kIpAddressWidth> wantedBytes{};
  std::array<unsigned char, LogRecord::kIpAddressWidth> maskBytes{};
  // Bytes past the prefix stay zero in both arrays, so for the prefix "10." only the first three
  // mask bytes are 0xFF and the rest of the field is ignored.
  std::memcpy(wantedBytes.data(), prefix.data(), prefix.size());
  std::memset(maskBytes.data(), 0xFF, prefix.size());
  std::array<uint64_t, 2> wanted;
  std::array<uint64_t, 2> mask;
  std::memcpy(wanted.data(), wantedBytes.data(), sizeof wanted);
  std::memcpy(mask.data(), maskBytes.data(), sizeof mask);
  return PerRecord([wanted, mask](const LogRecord& record) {
    uint64_t stored[2];
    std::memcpy(stored, record.ipAddress, sizeof stored);
    // The result is zero only when every masked byte equals the prefix; an empty prefix has an
    // all-zero mask and matches every record.
    return (((stored[0] ^ wanted[0]) & mask[0]) | ((stored[1] ^ wanted[1]) & mask[1])) == 0;
  });
}

BlockSearch SearchMessageIds(std::string_view text, const TextEncoding& encoding) {
  auto needle = std::make_shared<const FoldedNeedle>(FoldedNeedle::ForEncoding(text, encoding));
  if (!needle->Usable()) {
    // For an unusable needle, each Message ID is lowercased in the query's encoding and compared
    // whole with the query text as given.
    return PerRecord([text = std::string(text), encoding](const LogRecord& record) {
      return LowerCase(MessageIdText(record), encoding) == text;
    });
  }
  if (needle->Unmatchable()) {
    return Constant(false);
  }
  // A needle with no characters matches only an empty Message ID, whose first byte is NUL.
  if (needle->Characters().empty()) {
    return PerRecord([](const LogRecord& record) { return record.messageId[0] == '\0'; });
  }
  // The first byte decides most records without a look at the rest.
  std::array<bool, 256> starts{};
  const FoldedNeedle::Character& first = needle->Characters().front();
  for (uint8_t i = 0; i < first.formCount; ++i) {
    starts[static_cast<unsigned char>(first.forms[i].bytes[0])] = true;
  }
  return PerRecord([needle, starts](const LogRecord& record) {
    return starts[static_cast<unsigned char>(record.messageId[0])] &&
           needle->Equals(MessageIdText(record));
  });
}

// The Description test with the scanner.
class ScannedDescriptions {
 public:
  // The scanner is held by shared_ptr because DescriptionScanner cannot be copied, while
  // std::function must copy this test.
  ScannedDescriptions(const FoldedNeedle& needle, bool ubeBlockOnly)
      : scanner_(std::make_shared<const DescriptionScanner>(needle)), ubeBlockOnly_(ubeBlockOnly) {}

  void operator()(const LogRecord* block, uint32_t size, uint64_t firstIndex, bool slackAfter,
                  std::vector<uint32_t>& found) const {
    if (size == 0) {
      return;
    }
    // Without slack, the last record is held back for ScanBounded so that no kernel reads past the
    // block.
    const uint32_t scanned = slackAfter ? size : size - 1;
    if (ubeBlockOnly_) {
      for (uint32_t k = 0; k < scanned; ++k) {
        if (IsUbeBlockEvent(block[k].event) && scanner_->Scan(block[k].description)) {
          found.push_back(static_cast<uint32_t>(firstIndex + k));
        }
      }
    } else {
      // For example, 10000 scanned records go through in batches of 4096, 4096 and 1808, each
      // filling the fixed results array.
      constexpr uint32_t kBatch = 4096;
      std::array<uint8_t, kBatch> results;
      for (uint32_t batch = 0; batch < scanned; batch += kBatch) {
        const uint32_t batchSize = std::min(kBatch, scanned - batch);
        scanner_->ScanMany(block[batch].description, kRecordSize, batchSize, results.data());
        for (uint32_t k = 0; k < batchSize; ++k) {
          if (results[k]) {
            found.push_back(static_cast<uint32_t>(firstIndex + batch + k));
          }
        }
      }
    }
    // The last record of a block that nothing readable follows (the end of a mapping).
    const LogRecord& last = block[size - 1];
    if (!slackAfter && (!ubeBlockOnly_ || IsUbeBlockEvent(last.event)) &&
        scanner_->ScanBounded(last.description)) {
      found.push_back(static_cast<uint32_t>(firstIndex + size - 1));
    }
  }

 private:
  std::shared_ptr<const DescriptionScanner> scanner_;
  bool ubeBlockOnly_;
};

BlockSearch SearchDescriptions(std::string_view text, const TextEncoding& encoding,
                               bool ubeBlockOnly) {
  // Empty text matches every Description, so only the UBE-block event filter is left.
  if (text.empty()) {
    return ubeBlockOnly
               ? PerRecord([](const LogRecord& record) { return IsUbeBlockEvent(record.event); })
               : Constant(true);
  }
  const FoldedNeedle needle = FoldedNeedle::ForEncoding(text, encoding);
  if (!needle.Usable()) {
    // The fallback lowercases the whole Description in the query's encoding and looks for the text
    // as a substring.
    return PerRecord([ubeBlockOnly, text = std::string(text), encoding](const LogRecord& record) {
      return (!ubeBlockOnly || IsUbeBlockEvent(record.event)) &&
             LowerCase(DescriptionText(record), encoding).find(text) != std::string::npos;
    });
  }
  if (needle.Unmatchable()) {
    return Constant(false);
  }
  BlockSearch search;
  search.test = ScannedDescriptions(needle, ubeBlockOnly);
  return search;
}

}  // namespace

BlockSearch MakeBlockSearch(const FlagQuery& query) {
  const std::string_view text = SearchText(query);
  const int32_t number = query.number;
  // When the query's text is outside its encoding, every text-field test becomes Constant(false);
  // numeric fields use query.number only.
  const bool textFound = !query.textOutsideEncoding;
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
      return textFound ? SearchIpAddresses(text) : Constant(false);
    case static_cast<int>(SearchField::kMessageId):
      return textFound ? SearchMessageIds(text, query.encoding) : Constant(false);
    case static_cast<int>(SearchField::kDescription):
      return textFound ? SearchDescriptions(text, query.encoding, false) : Constant(false);
    case static_cast<int>(SearchField::kUbeBlock):
      return textFound ? SearchDescriptions(text, query.encoding, true) : Constant(false);
    default:
      return Constant(false);
  }
}

}  // namespace pelmora

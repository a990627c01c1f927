/*
 * Decides whether a log's text looks like UTF-8 and passes that verdict to the platform's
 * AutomaticEncodingForSample. It checks the IP address, Message ID and Description text of at most
 * the first and last kSampledAtEachEnd records. A single field that is not UTF-8 makes the answer
 * false, and at least one field with non-ASCII UTF-8 is needed for true, so an all-ASCII sample
 * answers false. The OpenLog overload reads its sample through a RecordChunkReader over the file.
 */
#include "logmodel/automatic_encoding.h"

#include <algorithm>

#include "logmodel/open_log.h"
#include "logmodel/record_chunk_reader.h"
#include "logmodel/utf8_codec.h"

namespace pelmora {

namespace {

constexpr uint32_t kSampledAtEachEnd = 4096;

// Folds the evidence of records [0, count) into `sawUtf8`; false as soon as one text is not UTF-8.
bool NoneContradictsUtf8(const LogRecord* records, uint32_t count, bool& sawUtf8) {
  for (uint32_t i = 0; i < count; ++i) {
    for (const std::string_view text :
         {IpAddressText(records[i]), MessageIdText(records[i]), DescriptionText(records[i])}) {
      switch (Utf8EvidenceOf(text)) {
        case Utf8Evidence::kNotUtf8:
          return false;
        case Utf8Evidence::kUtf8:
          sawUtf8 = true;
          break;
        case Utf8Evidence::kAsciiOnly:
          break;
      }
    }
  }
  return true;
}

struct SampleRanges {
  uint32_t headEnd;
  uint32_t tailStart;
};

// For example, count 10000 gives [0,4096) and [5904,10000), while count 5000 gives [0,4096) and
// [4096,5000), because tailStart never falls below headEnd and no record is checked twice.
SampleRanges SampleOf(uint32_t count) {
  const uint32_t head = std::min(count, kSampledAtEachEnd);
  return {head, std::max(head, count - std::min(count, kSampledAtEachEnd))};
}

}  // namespace

bool SampleLooksUtf8(const LogRecord* records, uint32_t count) {
  if (records == nullptr) {
    return false;
  }
  bool sawUtf8 = false;
  const SampleRanges sample = SampleOf(count);
  return NoneContradictsUtf8(records, sample.headEnd, sawUtf8) &&
         NoneContradictsUtf8(records + sample.tailStart, count - sample.tailStart, sawUtf8) &&
         sawUtf8;
}

bool SampleLooksUtf8(const OpenLog& log) {
  const uint32_t count = log.RecordCount();
  if (count == 0 || log.Records() == nullptr) {
    return false;
  }
  const SampleRanges sample = SampleOf(count);
  RecordChunkReader reader(log.File(), log.Records(), kSampledAtEachEnd);
  bool sawUtf8 = false;
  const RecordChunk head = reader.Read(0, sample.headEnd);
  if (!NoneContradictsUtf8(head.records, head.size, sawUtf8)) {
    return false;
  }
  // When count is at most kSampledAtEachEnd, tailStart equals count and no tail read is made.
  if (sample.tailStart < count) {
    const RecordChunk tail = reader.Read(sample.tailStart, count - sample.tailStart);
    if (!NoneContradictsUtf8(tail.records, tail.size, sawUtf8)) {
      return false;
    }
  }
  return sawUtf8;
}

TextEncoding AutomaticEncoding(const LogRecord* records, uint32_t count) {
  return AutomaticEncodingForSample(SampleLooksUtf8(records, count));
}

TextEncoding AutomaticEncoding(const OpenLog& log) {
  return AutomaticEncodingForSample(SampleLooksUtf8(log));
}

}  // namespace pelmora

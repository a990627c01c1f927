/*
 * Builds a FlagQuery from typed text and decides whether one record matches it. MakeFlagQuery cuts
 * the text at its first NUL, reads a number from it, converts it to the log's encoding and
 * lower-cases it there. RecordMatches then compares by field: a number for the id fields, a prefix
 * of the IP address, the whole lower-cased MessageId, or a substring of the lower-cased
 * description. Text the encoding cannot hold never matches the IP address or MessageId field. An
 * empty search text still matches every description.
 */
#include "logmodel/flag_query.h"

#include <cstring>

#include "logmodel/c_number.h"
#include "logmodel/encoded_text.h"
#include "logmodel/text_case.h"

namespace pelmora {

namespace {

constexpr int32_t kUbeRejectEvent = 135;
constexpr int32_t kUbeDeleteEvent = 136;

bool IpAddressStartsWith(const LogRecord& record, std::string_view prefix) {
  // strncmp over the first n bytes; the text has no NUL, so a stored address shorter than the
  // text already differs at its terminator. The field is never read past its 16 bytes.
  if (prefix.size() > LogRecord::kIpAddressWidth) {
    return false;
  }
  return std::memcmp(record.ipAddress, prefix.data(), prefix.size()) == 0;
}

bool LoweredContains(std::string_view text, const FlagQuery& query) {
  const std::string_view needle = SearchText(query);
  // An empty needle matches every record, even when the typed text lay outside the encoding.
  if (needle.empty()) {
    return true;
  }
  // The record's text is lowered with the query's encoding, so both sides fold case by the same
  // rules.
  return !query.textOutsideEncoding &&
         LowerCase(text, query.encoding).find(needle) != std::string::npos;
}

}  // namespace

bool IsUbeBlockEvent(int32_t event) {
  return event == kUbeRejectEvent || event == kUbeDeleteEvent;
}

std::string_view SearchText(const FlagQuery& query) {
  const std::string_view text = query.text;
  // With no NUL, find returns npos and substr keeps the whole text.
  return text.substr(0, text.find('\0'));
}

FlagQuery MakeFlagQuery(int field, std::string_view containingText,
                        const TextEncoding& encoding) {
  const std::string_view asTyped = containingText.substr(0, containingText.find('\0'));
  FlagQuery query;
  query.field = field;
  query.encoding = encoding;
  // The number is read from the text as typed, before any conversion to the encoding.
  query.number = ParseCLong(asTyped);
  const std::optional<std::string> encoded = EncodedFromUtf8(asTyped, encoding);
  query.textOutsideEncoding = !encoded.has_value();
  // When conversion fails the text stays unlowered UTF-8; each text field checks
  // textOutsideEncoding before comparing against it.
  query.text = encoded ? LowerCase(*encoded, encoding) : std::string(asTyped);
  return query;
}

bool IsNumberField(int field) {
  return field == static_cast<int>(SearchField::kThreadId) ||
         field == static_cast<int>(SearchField::kObjectId) ||
         field == static_cast<int>(SearchField::kEventId);
}

bool SearchTextIsNotANumber(int field, std::string_view containingText) {
  return IsNumberField(field) &&
         !IsWholeCNumber(containingText.substr(0, containingText.find('\0')));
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
      return !query.textOutsideEncoding && IpAddressStartsWith(record, text);
    case static_cast<int>(SearchField::kMessageId):
      // An equality test, not a containment test: a search for "abc" does not match a MessageId of
      // "abcd".
      return !query.textOutsideEncoding &&
             LowerCase(MessageIdText(record), query.encoding) == text;
    case static_cast<int>(SearchField::kDescription):
      return LoweredContains(DescriptionText(record), query);
    case static_cast<int>(SearchField::kUbeBlock):
      // Needs both a reject or delete event code and the description text.
      return IsUbeBlockEvent(record.event) && LoweredContains(DescriptionText(record), query);
    default:
      // Any field outside 0..7 never matches.
      return false;
  }
}

}  // namespace pelmora

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "logmodel/log_record.h"
#include "logmodel/text_encoding.h"

namespace pelmora {

// The field combo's entries; the index is the search field.
enum class SearchField : int {
  kAllEntries = 0,
  kThreadId = 1,
  kObjectId = 2,
  kEventId = 3,
  kIpAddress = 4,
  kMessageId = 5,
  kDescription = 6,
  kUbeBlock = 7,
};

inline constexpr std::array<std::string_view, 8> kSearchFieldNames = {
    "All Entries", "Thread Id", "Object Id",   "Event Id",
    "IP Address",  "MessageId", "Description", "UbeBlock Reject/Delete"};

// What one press of "Flag" searches for.
struct FlagQuery {
  int field = static_cast<int>(SearchField::kDescription);  // 0..7; anything else never matches
  std::string text;                                         // the containing text in lower case
  int32_t number = 0;  // the containing text read as atol reads it
  // The log's encoding, which `text` is in and whose rules fold case.
  TextEncoding encoding;
  // The containing text has a character the log's encoding lacks: no record's text holds it.
  bool textOutsideEncoding = false;
};

// `containingText` as the user typed it: for kLocale in the locale's text, which the log is read
// in too; for a chosen encoding in UTF-8, converted to the encoding here.
FlagQuery MakeFlagQuery(int field, std::string_view containingText,
                        const TextEncoding& encoding = TextEncoding());

// Thread Id, Object Id and Event Id: the fields searched for a number.
bool IsNumberField(int field);
// True when `field` is a number field and the containing text (up to its first NUL) is not a
// whole number there, so the search runs for what atol reads of it (MakeFlagQuery's number):
// "1 35" searches for 1, "135abc" for 135, "" for 0. The search itself is unchanged; this is for
// telling the user.
bool SearchTextIsNotANumber(int field, std::string_view containingText);

// The search text is a C string: it ends at its first NUL, as the text box's contents would.
std::string_view SearchText(const FlagQuery& query);

// The plain rule for one record; the reference the fast search must agree with.
bool RecordMatches(const LogRecord& record, const FlagQuery& query);

// Event codes of the "UbeBlock Reject/Delete" field.
bool IsUbeBlockEvent(int32_t event);

}  // namespace pelmora

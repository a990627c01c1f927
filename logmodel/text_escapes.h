#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// The quoting that CSV and JSON Lines output take, for every writer of them (exports, statistics).

// RFC 4180: `text` in double quotes, each double quote inside doubled.
void AppendCsvQuoted(std::string& out, std::string_view text);
// A JSON string: `text` (UTF-8) in double quotes, with quotes, backslashes and control characters
// escaped.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace pelmora

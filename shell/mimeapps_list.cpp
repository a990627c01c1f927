#include "shell/mimeapps_list.h"

#include <optional>
#include <vector>

namespace pelmora {
namespace {

constexpr std::string_view kDefaultGroup = "Default Applications";
constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A line split into its text and its ending ("\n", "\r\n" or nothing on a last line).
struct Line {
  std::string_view text;
  std::string_view ending;
};

std::vector<Line> SplitLines(std::string_view list) {
  std::vector<Line> lines;
  while (!list.empty()) {
    const size_t newline = list.find('\n');
    std::string_view whole =
        list.substr(0, newline == std::string_view::npos ? list.size() : newline + 1);
    list.remove_prefix(whole.size());
    size_t textLength = whole.size();
    if (textLength > 0 && whole[textLength - 1] == '\n') {
      --textLength;
      if (textLength > 0 && whole[textLength - 1] == '\r') {
        --textLength;
      }
    }
    lines.push_back({whole.substr(0, textLength), whole.substr(textLength)});
  }
  return lines;
}

std::optional<std::string_view> GroupName(std::string_view text) {
  const std::string_view trimmed = Trimmed(text);
  if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') {
    return std::nullopt;
  }
  return trimmed.substr(1, trimmed.size() - 2);
}

bool IsKeyLine(std::string_view text, std::string_view key, std::string_view* value) {
  const std::string_view trimmed = Trimmed(text);
  if (trimmed.empty() || trimmed.front() == '#') {
    return false;
  }
  const size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos || Trimmed(trimmed.substr(0, equals)) != key) {
    return false;
  }
  *value = Trimmed(trimmed.substr(equals + 1));
  return true;
}

bool NamesFirst(std::string_view value, std::string_view desktopFile) {
  return Trimmed(value.substr(0, value.find(';'))) == desktopFile;
}

}  // namespace

std::string WithDefaultApplication(std::string_view list, std::string_view mimeType,
                                   std::string_view desktopFile) {
  const std::string wanted = std::string(mimeType) + "=" + std::string(desktopFile);
  const std::vector<Line> lines = SplitLines(list);

  std::string result;
  bool inDefaultGroup = false;
  bool keyFound = false;
  std::optional<size_t> insertAt;  // offset in result after the default group's last key line
  for (const Line& line : lines) {
    if (const auto group = GroupName(line.text)) {
      inDefaultGroup = *group == kDefaultGroup;
      result += line.text;
      result += line.ending;
      if (inDefaultGroup && !insertAt) {
        insertAt = result.size();
      }
      continue;
    }
    std::string_view value;
    if (inDefaultGroup && IsKeyLine(line.text, mimeType, &value)) {
      keyFound = true;
      result += NamesFirst(value, desktopFile) ? std::string(line.text) : wanted;
      result += line.ending;
      continue;
    }
    result += line.text;
    result += line.ending;
    if (inDefaultGroup && !Trimmed(line.text).empty() && Trimmed(line.text).front() != '#') {
      insertAt = result.size();
    }
  }
  if (keyFound) {
    return result;
  }

  if (insertAt) {
    // The line before the insertion point may be a last line without its ending.
    const bool needsEnding = *insertAt > 0 && result[*insertAt - 1] != '\n';
    result.insert(*insertAt, (needsEnding ? "\n" : "") + wanted + (needsEnding ? "" : "\n"));
    return result;
  }
  if (!result.empty() && result.back() != '\n') {
    result += '\n';
  }
  if (!result.empty() && !Trimmed(lines.back().text).empty()) {
    result += '\n';
  }
  result += "[" + std::string(kDefaultGroup) + "]\n" + wanted + "\n";
  return result;
}

}  // namespace pelmora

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

// A line split into its text and its ending: "\n", "\r\n", or on the last line nothing or a lone
// "\r" (a file saved with CR LF endings whose final LF was lost). A CR anywhere else is text.
struct Line {
  std::string text;
  std::string ending;
};

std::vector<Line> SplitLines(std::string_view list) {
  std::vector<Line> lines;
  while (!list.empty()) {
    const size_t newline = list.find('\n');
    const std::string_view whole =
        list.substr(0, newline == std::string_view::npos ? list.size() : newline + 1);
    list.remove_prefix(whole.size());
    size_t textLength = whole.size();
    if (whole.back() == '\n') {
      --textLength;
    }
    if (textLength > 0 && whole[textLength - 1] == '\r') {
      --textLength;
    }
    lines.push_back(
        {std::string(whole.substr(0, textLength)), std::string(whole.substr(textLength))});
  }
  return lines;
}

// The line ending that added lines get: the one the file already uses.
std::string LineEndingOf(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (!line.ending.empty()) {
      return line.ending.front() == '\r' ? "\r\n" : "\n";
    }
  }
  return "\n";
}

bool HasFullEnding(const Line& line) {
  return !line.ending.empty() && line.ending.back() == '\n';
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

bool IsEntryLine(std::string_view text) {
  const std::string_view trimmed = Trimmed(text);
  return !trimmed.empty() && trimmed.front() != '#';
}

bool NamesFirst(std::string_view value, std::string_view desktopFile) {
  return Trimmed(value.substr(0, value.find(';'))) == desktopFile;
}

std::string Joined(const std::vector<Line>& lines) {
  std::string text;
  for (const Line& line : lines) {
    text += line.text;
    text += line.ending;
  }
  return text;
}

// Puts `added` after lines[index - 1]. A last line without a full ending gets one first, and the
// added line takes over what that line ended with, so the file still ends as it did.
void InsertAfter(std::vector<Line>& lines, size_t index, std::string added,
                 const std::string& newline) {
  std::string ending = newline;
  if (index > 0 && !HasFullEnding(lines[index - 1])) {
    ending = lines[index - 1].ending;
    lines[index - 1].ending = ending == "\r" ? "\r\n" : newline;
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index), Line{std::move(added), ending});
}

}  // namespace

std::string WithDefaultApplication(std::string_view list, std::string_view mimeType,
                                   std::string_view desktopFile) {
  const std::string wanted = std::string(mimeType) + "=" + std::string(desktopFile);
  std::vector<Line> lines = SplitLines(list);
  const std::string newline = LineEndingOf(lines);

  bool inDefaultGroup = false;
  bool keyFound = false;
  std::optional<size_t> insertAt;  // index after the default group's header or last entry
  for (size_t i = 0; i < lines.size(); ++i) {
    Line& line = lines[i];
    if (const auto group = GroupName(line.text)) {
      inDefaultGroup = *group == kDefaultGroup;
      if (inDefaultGroup && !insertAt) {
        insertAt = i + 1;
      }
      continue;
    }
    std::string_view value;
    if (inDefaultGroup && IsKeyLine(line.text, mimeType, &value)) {
      keyFound = true;
      if (!NamesFirst(value, desktopFile)) {
        line.text = wanted;
      }
      continue;
    }
    if (inDefaultGroup && IsEntryLine(line.text)) {
      insertAt = i + 1;
    }
  }
  if (!keyFound && insertAt) {
    InsertAfter(lines, *insertAt, wanted, newline);
  } else if (!keyFound) {
    if (!lines.empty() && !Trimmed(lines.back().text).empty()) {
      InsertAfter(lines, lines.size(), "", newline);
      lines.back().ending = newline;
    } else if (!lines.empty() && !HasFullEnding(lines.back())) {
      lines.back().ending = lines.back().ending == "\r" ? "\r\n" : newline;
    }
    lines.push_back({"[" + std::string(kDefaultGroup) + "]", newline});
    lines.push_back({wanted, newline});
  }
  return Joined(lines);
}

}  // namespace pelmora

#pragma once

// Reading a desktop entry's Exec value back, as a desktop does; shared by the tests and the fuzz
// target of the desktop entry writer.

#include <optional>
#include <string>
#include <vector>

namespace pelmora::test {

// Reads an Exec value back the way a desktop does: the string escapes of the file format first,
// then the quoting of the Exec key, then %% as a literal percent sign.
inline std::optional<std::vector<std::string>> ParseExec(const std::string& value) {
  std::string unescaped;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') {
      unescaped += value[i];
      continue;
    }
    if (++i == value.size()) {
      return std::nullopt;
    }
    switch (value[i]) {
      case '\\':
        unescaped += '\\';
        break;
      case 'n':
        unescaped += '\n';
        break;
      case 't':
        unescaped += '\t';
        break;
      case 'r':
        unescaped += '\r';
        break;
      case 's':
        unescaped += ' ';
        break;
      default:
        return std::nullopt;
    }
  }
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (size_t i = 0; i < unescaped.size(); ++i) {
    const char c = unescaped[i];
    if (c == ' ') {
      if (inWord) {
        words.push_back(word);
      }
      word.clear();
      inWord = false;
    } else if (c == '"') {
      inWord = true;
      for (++i; i < unescaped.size() && unescaped[i] != '"'; ++i) {
        if (unescaped[i] == '\\') {
          if (++i == unescaped.size() ||
              std::string("\"`$\\").find(unescaped[i]) == std::string::npos) {
            return std::nullopt;
          }
        }
        if (unescaped[i] == '%' && i + 1 < unescaped.size() && unescaped[i + 1] == '%') {
          ++i;  // %% is a literal percent sign inside quotes too
        }
        word += unescaped[i];
      }
      if (i == unescaped.size()) {
        return std::nullopt;  // unterminated quote
      }
    } else if (c == '%') {
      if (i + 1 < unescaped.size() && unescaped[i + 1] == '%') {
        word += '%';
        ++i;
      } else {
        word += c;  // a field code such as %f
      }
      inWord = true;
    } else if (std::string(" \t\n\"'\\><~|&;$*?#()`").find(c) != std::string::npos) {
      return std::nullopt;  // a reserved character outside quotes
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) {
    words.push_back(word);
  }
  return words;
}

}  // namespace pelmora::test

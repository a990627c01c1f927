/*
 * Turns a Windows command-line text into a StartRequest. CommandLineAfterProgramName drops the
 * program's own name from the raw line. StartRequestFromCommandLine then chooses, in this order:
 * register-only for exactly "/r", an empty window for empty text, several paths when
 * SplitCommandLineArguments yields two or more that all exist, and otherwise the whole text as one
 * path with its quotes removed.
 */
#include "shell/start_request.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "logmodel/utf8_path.h"

namespace pelmora {

namespace {

// The error_code overload of exists keeps a failing look from throwing; such a path then counts as
// not there, as does an empty one.
bool NamesFileOrFolder(const std::string& path) {
  std::error_code failure;
  return !path.empty() && std::filesystem::exists(PathFromUtf8(path), failure);
}

}  // namespace

StartRequest StartRequestFromCommandLine(std::string_view commandLine) {
  StartRequest request;
  if (commandLine == "/r") {
    request.action = StartAction::kRegisterOnly;
    return request;
  }
  if (commandLine.empty()) {
    return request;
  }
  // Several names count only when every one of them is there: a path with blanks that a launcher
  // passed unquoted splits into pieces that are not, and stays one path.
  std::vector<std::string> arguments = SplitCommandLineArguments(commandLine);
  // Example: an unquoted C:\My Logs\a.pmlog splits into C:\My and Logs\a.pmlog; neither exists, so
  // the whole text falls through to the one-path case.
  if (arguments.size() >= 2 && std::all_of(arguments.begin(), arguments.end(), NamesFileOrFolder)) {
    request.paths = std::move(arguments);
    return request;
  }
  std::string path(commandLine);
  // Quotes are dropped without the splitter's backslash rules, so a backslash just before a
  // closing quote stays in the path.
  std::erase(path, '"');
  request.paths.push_back(std::move(path));
  return request;
}

std::vector<std::string> SplitCommandLineArguments(std::string_view commandLine) {
  std::vector<std::string> arguments;
  std::string current;
  bool inArgument = false;
  int quotes = 0;  // 1 inside a quoted part
  std::size_t backslashes = 0;
  std::size_t at = 0;
  while (at < commandLine.size()) {
    const char c = commandLine[at];
    if ((c == ' ' || c == '\t') && quotes == 0) {
      if (inArgument) {
        arguments.push_back(std::move(current));
        current.clear();
        inArgument = false;
      }
      backslashes = 0;
      ++at;
      continue;
    }
    inArgument = true;
    ++at;
    if (c == '\\') {
      current += c;
      ++backslashes;
      continue;
    }
    if (c != '"') {
      current += c;
      backslashes = 0;
      continue;
    }
    if (backslashes % 2 == 0) {
      current.resize(current.size() - backslashes / 2);
      ++quotes;
    } else {
      current.resize(current.size() - backslashes / 2 - 1);
      current += '"';
    }
    backslashes = 0;
    // Each further quote in the run counts on, and every third adds a literal quote and leaves
    // quoting, so "a""b" gives a"b.
    for (; at < commandLine.size() && commandLine[at] == '"'; ++at) {
      if (++quotes == 3) {
        current += '"';
        quotes = 0;
      }
    }
    if (quotes == 2) {
      quotes = 0;
    }
  }
  if (inArgument) {
    arguments.push_back(std::move(current));
  }
  return arguments;
}

std::string_view CommandLineAfterProgramName(std::string_view raw) {
  size_t end = 0;
  if (!raw.empty() && raw.front() == '"') {
    const size_t closing = raw.find('"', 1);
    end = closing == std::string_view::npos ? raw.size() : closing + 1;
  } else {
    end = std::min(raw.find_first_of(" \t"), raw.size());
  }
  raw.remove_prefix(end);
  // The cast keeps UTF-8 bytes above 127 from reading as negative and being stripped as well.
  while (!raw.empty() && static_cast<unsigned char>(raw.front()) <= 32) {
    raw.remove_prefix(1);
  }
  return raw;
}

std::string StartUsageText() {
  return "Usage: pelmoralog [FILE|FOLDER]...\n"
         "Shows the activity log FILE (.pmlog) in a window; without FILE, an empty window.\n"
         "Several files, or a FOLDER (its .pmlog files), show as one list in time order.\n"
         "       pelmoralog /r      registers the .pmlog file type and exits\n"
         "       pelmoralog --version\n"
         "The command-line companion for scripts is pmlog (pmlog --help).\n";
}

}  // namespace pelmora

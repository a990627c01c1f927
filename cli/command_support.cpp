/*
 * Helpers shared by the commands on one log and on several. Each reports its failure on `err` with
 * a "pmlog:" prefix and hands back a bool, an optional or an exit status for the caller to act on.
 * LoadLog runs first. ChosenEncoding and SearchesInUtf8 run once the records are loaded, and the
 * search texts are converted only when the encoding is not the locale's. Finish runs last and
 * turns the writer's errno into the exit status.
 */
#include "cli/command_support.h"

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/argument_text.h"
#include "cli/commands.h"
#include "cli/log_file_check.h"
#include "cli/standard_output.h"
#include "logmodel/automatic_encoding.h"
#include "logmodel/flag_query.h"
#include "logmodel/log_record.h"

namespace pelmora {

void ReportCut(const OpenLog& log, std::FILE* err) {
  std::fprintf(err,
               "pmlog: %s: the file was cut short by another program while it was read; the "
               "output ends where the file did\n",
               log.Path().c_str());
}

bool StillHoldsEveryRecord(const OpenLog& log) {
  uint64_t size = 0;
  // A size that cannot be read counts as whole. Integer division drops a trailing part record: 10
  // whole records plus half of one still give 10.
  return !log.File().CurrentFileSize(size) || size / kRecordSize >= uint64_t{log.RecordCount()};
}

void WarnAboutNumberTexts(const CommandLine& commandLine, std::FILE* err) {
  for (const CommandLine::SearchPair& search : commandLine.searches) {
    if (SearchTextIsNotANumber(search.field, search.text)) {
      const std::string_view name = kSearchFieldNames[static_cast<std::size_t>(search.field)];
      // The number shown comes from MakeFlagQuery, so it is the value the search will really use.
      std::fprintf(err, "pmlog: warning: %.*s '%s' is not a number; searching for %d\n",
                   static_cast<int>(name.size()), name.data(), search.text.c_str(),
                   static_cast<int>(MakeFlagQuery(search.field, search.text).number));
    }
  }
}

bool LoadLog(const std::string& path, OpenLog& log, std::FILE* err) {
  const std::string problem = LogFileProblem(path.c_str());
  if (!problem.empty()) {
    std::fprintf(err, "pmlog: %s: %s\n", path.c_str(), problem.c_str());
    return false;
  }
  if (!log.LoadRecords(path.c_str())) {
    std::fprintf(err, "pmlog: %s: cannot map the file into memory\n", path.c_str());
    return false;
  }
  return true;
}

TextEncoding ChosenEncoding(const OpenLog& log, const std::string& name) {
  if (std::optional<TextEncoding> named = TextEncoding::Named(name)) {
    return *std::move(named);
  }
  // The parser let only "auto" through besides the names.
  return AutomaticEncoding(log);
}

std::optional<std::vector<FlagStep>> SearchesInUtf8(const std::vector<FlagStep>& searches,
                                                    std::FILE* err) {
  // Works on a copy, so the caller's steps stay as they were when a text fails.
  std::vector<FlagStep> converted = searches;
  for (FlagStep& step : converted) {
    std::optional<std::string> text = Utf8FromArgumentText(step.text);
    if (!text) {
      std::fprintf(err, "pmlog: TEXT '%s' is not text of the locale's character set\n",
                   step.text.c_str());
      return std::nullopt;
    }
    step.text = std::move(*text);
  }
  return converted;
}

int Finish(BlockWriter& writer, std::FILE* err) {
  // A reader that went away, such as `head` closing the pipe, counts as success.
  if (writer.Flush() || ReaderWentAway(writer.Error())) {
    return kExitSuccess;
  }
  std::fprintf(err, "pmlog: cannot write the output: %s\n", std::strerror(writer.Error()));
  return kExitFileError;
}

}  // namespace pelmora

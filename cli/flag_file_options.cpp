/*
 * Connects --flags and --save-flags to the flag file. The encoding comes from --encoding first,
 * then from the saved file, then from the platform default. A log is refused when it is read in an
 * encoding other than the one its flags were saved for. The file that is written holds the saved
 * steps followed by the command line's. Errors are printed on `err` and come back as an empty
 * optional or false.
 */
#include "cli/flag_file_options.h"

#include <utility>

namespace pelmora {
namespace {

// How the flag file names the encoding a log is read in.
std::string SavedEncodingName(const TextEncoding& encoding) {
  // The locale's reading is stored as an empty name, so a saved empty encoding matches a log read
  // in the locale.
  return encoding.GetKind() == TextEncoding::Kind::kLocale ? std::string()
                                                           : std::string(encoding.Name());
}

}  // namespace

std::optional<SavedFlags> ReadFlagsOption(const std::string& path, std::FILE* err) {
  FlagFileRead read = ReadFlagFile(path);
  if (!read.flags) {
    std::fprintf(err, "pmlog: %s\n", read.error.c_str());
  }
  // Empty only after the error above was printed.
  return std::move(read.flags);
}

std::string EncodingForCommand(const CommandLine& commandLine, const SavedFlags* saved,
                               std::string_view withoutOption) {
  if (!commandLine.encoding.empty()) {
    return commandLine.encoding;
  }
  // With no --encoding and no flag file this is `withoutOption`, which is empty on POSIX.
  return saved != nullptr ? saved->encoding : std::string(withoutOption);
}

std::optional<FlaggedList> StartingFlags(const CommandLine& commandLine, const SavedFlags* saved,
                                         const OpenLog& log, std::FILE* err) {
  if (saved == nullptr) {
    // Without a flag file the command starts from no flags.
    return FlaggedList{};
  }
  // The saved texts are in the form their encoding searches them in (UTF-8, or the locale's
  // bytes), and the saved flags are what that encoding's case rules found.
  const std::string reading = SavedEncodingName(log.Encoding());
  if (reading != saved->encoding) {
    const auto named = [](const std::string& name) {
      // An empty name on either side stands for the locale's reading.
      return name.empty() ? std::string("the locale's character set") : name;
    };
    std::fprintf(err, "pmlog: %s: the flags were saved for a log read in %s, not %s\n",
                 commandLine.flagsPath.c_str(), named(saved->encoding).c_str(),
                 named(reading).c_str());
    return std::nullopt;
  }
  FlagsForLog taken = SavedFlagsForLog(*saved, log);
  // The saved flags can still be refused for this log; its error is printed and the optional stays
  // empty.
  if (!taken.flagged) {
    std::fprintf(err, "pmlog: %s: %s\n", commandLine.flagsPath.c_str(), taken.error.c_str());
  }
  return std::move(taken.flagged);
}

bool SaveFlagsOption(const CommandLine& commandLine, const SavedFlags* saved, const OpenLog& log,
                     const FlaggedList& flagged, std::FILE* err) {
  if (commandLine.saveFlagsPath.empty()) {
    return true;
  }
  SavedFlags result;
  result.log = FingerprintOf(log);
  result.encoding = SavedEncodingName(log.Encoding());
  if (saved != nullptr) {
    // The saved steps and notes carry over, so the new file keeps what the old one held.
    result.steps = saved->steps;
    result.notes = saved->notes;
  }
  // The command line's searches follow the saved steps, in the order FlagAll applied them after
  // the starting flags.
  result.steps.insert(result.steps.end(), commandLine.searches.begin(), commandLine.searches.end());
  result.flagged = flagged;
  const FlagFileWrite written =
      WriteFlagFile(commandLine.saveFlagsPath, result,
                    commandLine.force ? ReadOnlyTarget::kReplace : ReadOnlyTarget::kRefuse);
  if (!written.ok) {
    std::fprintf(err, "pmlog: cannot write %s%s\n", written.error.c_str(),
                 written.refusedReadOnly ? " (--force replaces it)" : "");
  }
  return written.ok;
}

}  // namespace pelmora

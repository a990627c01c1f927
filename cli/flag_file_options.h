#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "logmodel/flag_file.h"
#include "logmodel/open_log.h"

namespace pelmora {

// --flags and --save-flags of `pmlog flag` and `pmlog export`. Each complains on `err` itself,
// naming the flag file, and answers whether the command may go on.

// The flag file --flags names; nothing after saying why it cannot be taken.
[[nodiscard]] std::optional<SavedFlags> ReadFlagsOption(const std::string& path, std::FILE* err);

// The --encoding the command reads the log in: the one given, else the saved flags' own (the
// locale's when they name none), else `withoutOption`.
std::string EncodingForCommand(const CommandLine& commandLine, const SavedFlags* saved,
                               std::string_view withoutOption);

// The flags the command starts from: none without saved flags, else the saved ones taken over
// by `log`; nothing after saying why they are not this log's, or were searched in another
// encoding than the log is read in now.
[[nodiscard]] std::optional<FlaggedList> StartingFlags(const CommandLine& commandLine,
                                                       const SavedFlags* saved, const OpenLog& log,
                                                       std::FILE* err);

// Writes `flagged` to --save-flags, when given, with the saved steps and the command line's
// after them and the saved notes; false after saying why it was not written.
[[nodiscard]] bool SaveFlagsOption(const CommandLine& commandLine, const SavedFlags* saved,
                                   const OpenLog& log, const FlaggedList& flagged, std::FILE* err);

}  // namespace pelmora

#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/block_writer.h"
#include "cli/command_line.h"
#include "logmodel/flag_operation.h"
#include "logmodel/open_log.h"
#include "logmodel/text_encoding.h"

namespace pelmora {

// What the commands on one log and on several share: loading a log, reading it in the chosen
// encoding, the search texts, and finishing the output. Each says on `err` what went wrong.

// Loads the log at `path`, or explains on `err` why it cannot.
bool LoadLog(const std::string& path, OpenLog& log, std::FILE* err);
// The encoding --encoding names, "auto" resolved over the loaded records.
TextEncoding ChosenEncoding(const OpenLog& log, const std::string& name);
// The searches with their TEXTs in UTF-8, which MakeFlagQuery takes into a chosen encoding;
// nothing, after naming the TEXT on `err`, when one is no text of the locale.
std::optional<std::vector<FlagStep>> SearchesInUtf8(const std::vector<FlagStep>& searches,
                                                    std::FILE* err);
// A number field's text that atol reads only in part ("1 35", "135abc") is searched for what it
// reads, as the window does; saying so keeps a typo from passing for "no such records".
void WarnAboutNumberTexts(const CommandLine& commandLine, std::FILE* err);
// Whether the file still holds every record counted at the load: a search that found the end
// earlier tested fewer than it was asked to.
bool StillHoldsEveryRecord(const OpenLog& log);
// Says that the log was cut short while it was read.
void ReportCut(const OpenLog& log, std::FILE* err);
// Flushes the output: the exit status, after saying why a write failed.
int Finish(BlockWriter& writer, std::FILE* err);

}  // namespace pelmora

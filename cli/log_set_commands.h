#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/block_writer.h"
#include "cli/command_line.h"

namespace pelmora {

// info, dump and flag over several logs (`paths`, in the order named, folders already expanded)
// as one timeline (LogTimeline): info prints the total and a line per log; dump and flag print one
// header and the records in time order, each with its own log's time base; record numbers
// (--first, --indices) are positions in the timeline. The exit status, as RunCommand's.
int RunOnLogs(const CommandLine& commandLine, const std::vector<std::string>& paths,
              BlockWriter& writer, std::FILE* err);

// Whether `command` works on several logs.
bool TakesSeveralLogs(CommandLine::Command command);

}  // namespace pelmora

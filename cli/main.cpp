// pmlog: the log viewer's model on the command line, for scripts and machines without a display.

#include <clocale>
#include <cstdio>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/standard_output.h"

int main(int argc, char** argv) {
  // Lower-casing in the flag searches follows the user's locale, as in the viewer.
  std::setlocale(LC_ALL, "");
  pelmora::PrepareStandardOutput();

  const pelmora::CommandLineParse parse = pelmora::ParseCommandLine(argc, argv);
  if (!parse.ok) {
    std::fprintf(stderr, "pmlog: %s\n\n%.*s", parse.error.c_str(),
                 static_cast<int>(pelmora::kUsageText.size()), pelmora::kUsageText.data());
    return pelmora::kExitUsage;
  }
  return pelmora::RunCommand(parse.commandLine, stdout, stderr);
}

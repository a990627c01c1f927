// pmlog: the log viewer's model on the command line, for scripts and machines without a display.

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/console_stream.h"
#include "cli/program_arguments.h"
#include "cli/standard_output.h"

int main(int argc, char** argv) {
  // Lower-casing in the flag searches follows the user's locale, as in the viewer.
  std::setlocale(LC_ALL, "");
  pelmora::PrepareStandardOutput();
  const pelmora::ConsoleStream output(pelmora::StandardStream::kOutput);
  const pelmora::ConsoleStream messages(pelmora::StandardStream::kError);

  // File names and search text arrive as UTF-8 on every platform.
  const std::vector<std::string> arguments = pelmora::ProgramArguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) {
    pointers.push_back(argument.c_str());
  }
  pointers.push_back(nullptr);
  const pelmora::CommandLineParse parse =
      pelmora::ParseCommandLine(static_cast<int>(arguments.size()), pointers.data());
  if (!parse.ok) {
    std::fprintf(messages.Get(), "pmlog: %s\n\n%.*s", parse.error.c_str(),
                 static_cast<int>(pelmora::kUsageText.size()), pelmora::kUsageText.data());
    return pelmora::kExitUsage;
  }
  return pelmora::RunCommand(parse.commandLine, output.Get(), messages.Get());
}

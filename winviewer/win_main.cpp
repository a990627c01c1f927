#include <windows.h>

#include "logmodel/wide_text.h"
#include "winviewer/pelmora_log_app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  pelmora::win::CPelmoraLogApp application(instance);
  // The wide command line: the narrow one has lost every character outside the ANSI code page.
  const std::string commandLine = pelmora::Utf8FromWide(GetCommandLineW());
  return application.Run(commandLine.c_str());
}

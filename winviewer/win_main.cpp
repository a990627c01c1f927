#include <windows.h>

#include "winviewer/pelmora_log_app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  pelmora::win::CPelmoraLogApp application(instance);
  return application.Run(GetCommandLineA());
}

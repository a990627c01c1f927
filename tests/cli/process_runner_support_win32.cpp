#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cli/process_runner.h"
#include "logmodel/wide_text.h"

namespace pelmora::test {
namespace {

std::runtime_error Failure(const std::string& what) {
  return std::runtime_error(what + " failed with error " + std::to_string(GetLastError()));
}

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE Get() const { return handle_; }
  HANDLE* Receive() { return &handle_; }  // for calls that return a handle through a pointer
  void Close() {
    if (handle_ != nullptr) {
      CloseHandle(handle_);
      handle_ = nullptr;
    }
  }

 private:
  HANDLE handle_ = nullptr;
};

// A pipe whose writing end the child inherits and whose reading end stays with us.
struct Pipe {
  Pipe() {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    if (!CreatePipe(read.Receive(), write.Receive(), &inheritable, 0) ||
        !SetHandleInformation(read.Get(), HANDLE_FLAG_INHERIT, 0)) {
      throw Failure("CreatePipe");
    }
  }
  Handle read;
  Handle write;
};

// The build compiles the programs' paths in as the build system sees them. Under Wine that is a
// Unix path, which Wine itself translates into the Windows path of the same file.
std::string WindowsPath(const std::string& path) {
  if (path.empty() || path.front() != '/') {
    return path;
  }
  using ToDosName = WCHAR*(CDECL*)(const char*);
  const auto toDos = reinterpret_cast<ToDosName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
  WCHAR* wide = toDos != nullptr ? toDos(path.c_str()) : nullptr;
  if (wide == nullptr) {
    return path;
  }
  char narrow[MAX_PATH * 4];
  const int length =
      WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
  HeapFree(GetProcessHeap(), 0, wide);
  return length > 0 ? std::string(narrow) : path;
}

// One argument as the C run-time's command-line parser reads it back: quoted when it holds a
// blank or a quote (or is empty), with the backslashes before a quote doubled.
std::string Quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) {
    return argument;
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// This process's environment with the overrides in place (names compare without letter case,
// as Windows compares them), as the block CreateProcessA takes.
std::string EnvironmentBlock(const std::vector<std::string>& overrides) {
  auto nameOf = [](const std::string& entry) { return Upper(entry.substr(0, entry.find('=', 1))); };
  std::vector<std::string> entries;
  char* const strings = GetEnvironmentStringsA();
  for (const char* entry = strings; entry != nullptr && *entry != '\0';
       entry += std::strlen(entry) + 1) {
    const std::string text = entry;
    const bool overridden =
        std::any_of(overrides.begin(), overrides.end(),
                    [&](const std::string& o) { return nameOf(o) == nameOf(text); });
    if (!overridden) {
      entries.push_back(text);
    }
  }
  FreeEnvironmentStringsA(strings);
  entries.insert(entries.end(), overrides.begin(), overrides.end());
  std::sort(entries.begin(), entries.end(),
            [&](const std::string& a, const std::string& b) { return nameOf(a) < nameOf(b); });
  std::string block;
  for (const std::string& entry : entries) {
    block += entry;
    block += '\0';
  }
  block += '\0';
  return block;
}

std::string ReadUntilClosed(HANDLE pipe) {
  std::string text;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) {
    text.append(buffer, read);
  }
  return text;
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const ProcessOptions& options) {
  const std::string executable = WindowsPath(program);
  std::string commandLine = Quoted(executable);
  for (const std::string& argument : arguments) {
    commandLine += ' ' + Quoted(argument);
  }
  std::string environment = EnvironmentBlock(options.environment);

  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  const Handle input(CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &inheritable, OPEN_EXISTING, 0, nullptr));
  Pipe out;
  Pipe err;
  const bool toFile = !options.outputPath.empty();
  Handle outputFile(toFile ? CreateFileA(options.outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                         &inheritable, CREATE_ALWAYS, 0, nullptr)
                           : nullptr);
  if (toFile && outputFile.Get() == nullptr) {
    throw Failure("CreateFileA " + options.outputPath);
  }
  if (options.closeOutputEarly) {
    out.read.Close();  // the program writes into a pipe that nobody reads any more
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.Get();
  startup.hStdOutput = toFile ? outputFile.Get() : out.write.Get();
  startup.hStdError = err.write.Get();
  PROCESS_INFORMATION created{};
  // The wide call: arguments are UTF-8 and reach the program whole whatever the code page. The
  // environment block stays 8-bit, which the call accepts without CREATE_UNICODE_ENVIRONMENT.
  const std::wstring wideExecutable = WideFromUtf8(executable);
  std::wstring wideCommandLine = WideFromUtf8(commandLine);
  // Wine now and then refuses a start with ERROR_INTERNAL_ERROR while its server is busy with
  // other test programs; the same call a moment later succeeds. Any other error is the test's.
  bool started = false;
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    started = CreateProcessW(wideExecutable.c_str(), wideCommandLine.data(), nullptr, nullptr, TRUE,
                             0, environment.data(), nullptr, &startup, &created) != 0;
    if (!started && GetLastError() != ERROR_INTERNAL_ERROR) {
      break;
    }
    if (!started) {
      Sleep(200U << attempt);
    }
  }
  if (!started) {
    throw Failure("CreateProcessW " + executable);
  }
  const Handle process(created.hProcess);
  const Handle thread(created.hThread);
  // Only the child may hold the writing ends now, so the reads end when it ends.
  out.write.Close();
  err.write.Close();
  outputFile.Close();

  ProcessResult result;
  std::thread errorReader([&] { result.err = ReadUntilClosed(err.read.Get()); });
  if (out.read.Get() != nullptr) {
    result.out = ReadUntilClosed(out.read.Get());
  }
  errorReader.join();
  // stderr is a text stream, whose line ends the run-time writes as CR LF here; the tests compare
  // its lines. stdout is compared byte for byte.
  for (std::size_t at = result.err.find("\r\n"); at != std::string::npos;
       at = result.err.find("\r\n", at)) {
    result.err.erase(at, 1);
  }
  WaitForSingleObject(process.Get(), INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.Get(), &exitCode);
  result.exitCode = static_cast<int>(exitCode);
  return result;
}

}  // namespace pelmora::test

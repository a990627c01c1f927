/*
 * Writes an export into a temporary file created beside the target, and at Commit moves that file
 * over the target in one replace, so the target stays as it was until the move succeeds. Create
 * refuses a folder and, unless the caller allows it, a read-only target; CreateTemporary then
 * makes a new file with CREATE_NEW. Write appends through that handle, Commit flushes, closes and
 * moves the file, and Discard closes and deletes whatever is left. handle_ holds the open HANDLE
 * as an integer, -1 when there is none, and temporaryPath_ names the file that Discard must
 * delete. Failures go through Fail, which puts the system's message into error_.
 */
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "logmodel/output_file.h"
#include "logmodel/wide_text.h"

namespace pelmora {

namespace {

// Asks the system to allocate the message text; when it has none, the message is "error " followed
// by the code. Trailing newlines, spaces and full stops are cut, so the message reads well after
// the "path: " that Fail puts in front of it.
std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length > 0 && text != nullptr
                            ? Utf8FromWide(std::wstring_view(text, length))
                            : "error " + std::to_string(code);
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  return message;
}

// Cuts the path at the last backslash, slash or drive colon, and returns "." when there is none.
// For "D:\logs\a.txt" the result is "D:\logs". For "D:\a.txt" the separator is at index 2 after a
// drive letter, so the root "D:\" is kept.
std::string FolderOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/:");
  if (separator == std::string::npos) {
    return ".";
  }
  // "C:\\name" and "\\name" keep their root, "C:name" its drive (and the drive's current folder).
  const bool root = separator == 0 || (separator == 2 && path[1] == ':') || path[separator] == ':';
  return path.substr(0, root ? separator + 1 : separator);
}

HANDLE AsHandle(intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

OutputFile::~OutputFile() {
  Discard();
}

void OutputFile::Fail(const std::string& what) {
  error_ = what + ": " + SystemMessage(GetLastError());
}

bool OutputFile::Create(const std::string& targetPath, ReadOnlyTarget readOnly) {
  Discard();
  error_.clear();
  refusedReadOnly_ = false;
  targetPath_ = targetPath;
  // No links are resolved here: the file that Commit replaces is the path as given.
  replacePath_ = targetPath;
  // INVALID_FILE_ATTRIBUTES, for a missing target, passes both checks, so a target that does not
  // exist is simply created by the move at Commit.
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(targetPath).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    // Set by hand so that Fail's system message describes a folder.
    SetLastError(ERROR_DIRECTORY);
    Fail(targetPath);
    return false;
  }
  // refusedReadOnly_ lets the caller tell this refusal apart from other failures.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
      readOnly == ReadOnlyTarget::kRefuse) {
    refusedReadOnly_ = true;
    error_ = targetPath + ": the file is read-only";
    return false;
  }
  return CreateTemporary(FolderOf(targetPath));
}

// The name joins the process id to a serial shared by every OutputFile in the process, so two
// exports running at once do not pick the same name. CREATE_NEW fails rather than open an existing
// file. Only that failure, ERROR_FILE_EXISTS, moves on to the next serial, for at most 100
// attempts; any other error ends the search at once.
bool OutputFile::CreateTemporary(const std::string& folder) {
  // A short name that does not grow with the target's, so that a long target name still fits.
  static std::atomic<unsigned> serial{0};
  const char last = folder.back();
  // A folder that already ends in a separator or a drive colon, as FolderOf returns for a root,
  // gets no second backslash.
  const std::string prefix = last == '\\' || last == '/' || last == ':' ? folder : folder + "\\";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = prefix + "~pelmora-" + std::to_string(GetCurrentProcessId()) +
                                  "-" + std::to_string(serial++) + ".part";
    const HANDLE file = CreateFileW(WideFromUtf8(candidate).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      handle_ = reinterpret_cast<intptr_t>(file);
      temporaryPath_ = candidate;
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) {
      break;
    }
  }
  Fail(targetPath_);
  return false;
}

bool OutputFile::Write(std::string_view bytes) {
  if (handle_ == -1) {
    return false;
  }
  while (!bytes.empty()) {
    // WriteFile takes a DWORD count, so a larger view goes out in pieces of at most 1 GiB. A write
    // of zero bytes is treated as a failure, since otherwise the loop would never end.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(AsHandle(handle_), bytes.data(), chunk, &written, nullptr) || written == 0) {
      Fail(targetPath_);
      Discard();
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

bool OutputFile::Commit() {
  if (handle_ == -1) {
    return false;
  }
  // Flushed before the move, so that the move does not put in place a file whose bytes are still
  // only in the system's cache.
  if (!FlushFileBuffers(AsHandle(handle_))) {
    Fail(targetPath_);
    Discard();
    return false;
  }
  CloseHandle(AsHandle(handle_));
  // From here on the handle is gone, and Discard has only the temporary path left to delete.
  handle_ = -1;
  // A read-only file is only replaced with the user's word (see Create); the new one is
  // read-only again.
  const std::wstring replacePath = WideFromUtf8(replacePath_);
  const std::wstring temporaryPath = WideFromUtf8(temporaryPath_);
  const DWORD replaced = GetFileAttributesW(replacePath.c_str());
  const bool readOnly =
      replaced != INVALID_FILE_ATTRIBUTES && (replaced & FILE_ATTRIBUTE_READONLY) != 0;
  // MoveFileExW will not replace a read-only file, so the attribute is cleared first and set again
  // on whichever file ends up at the path.
  if (readOnly) {
    SetFileAttributesW(replacePath.c_str(), replaced & ~DWORD{FILE_ATTRIBUTE_READONLY});
  }
  if (!MoveFileExW(temporaryPath.c_str(), replacePath.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    Fail(targetPath_);
    DeleteFileW(temporaryPath.c_str());
    temporaryPath_.clear();
    if (readOnly) {
      SetFileAttributesW(replacePath.c_str(), replaced);
    }
    return false;
  }
  if (readOnly) {
    // The new file gets only the read-only attribute back, not the replaced file's other
    // attributes.
    SetFileAttributesW(replacePath.c_str(), FILE_ATTRIBUTE_READONLY);
  }
  temporaryPath_.clear();
  return true;
}

void OutputFile::Discard() {
  if (handle_ != -1) {
    CloseHandle(AsHandle(handle_));
    handle_ = -1;
  }
  if (!temporaryPath_.empty()) {
    DeleteFileW(WideFromUtf8(temporaryPath_).c_str());
    temporaryPath_.clear();
  }
}

}  // namespace pelmora

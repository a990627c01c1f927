#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// What became of a file that was to hold some content.
enum class FileUpdate {
  kUnchanged,  // it held that content already; nothing was written
  kWritten,    // it was created or replaced
  kFailed,     // it is as it was before
};

// The content of a file: the text, an empty text for a missing file, nothing when the file
// exists but cannot be read whole (so that a caller never mistakes it for an empty one).
struct FileContent {
  bool exists = false;
  std::string text;
};
std::optional<FileContent> ReadFileContent(const std::string& path);

// Gives the file at path exactly `content` unless it holds it already, creating missing parent
// folders. The new content goes to a temporary file in the same folder, is flushed to disk and
// then renamed over the old one, so a reader sees either the old or the new file, never a part.
// A symbolic link is followed and its target replaced, so the link stays as the user made it.
FileUpdate UpdateFile(const std::string& path, std::string_view content);

// The same, with the existing content already read by the caller.
FileUpdate ReplaceFile(const std::string& path, std::string_view content);

}  // namespace pelmora

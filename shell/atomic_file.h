#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora {

// What became of a file that was to hold some content.
enum class FileUpdate {
  kUnchanged,         // it held that content already; nothing was written
  kWritten,           // it was created or replaced
  kFailed,            // it is as it was before (it could not be written, or it is read-only)
  kChangedMeanwhile,  // another program changed it after it was read; nothing was written
};

// The content of a file: the text, an empty text for a missing file, nothing when the file
// exists but cannot be read whole (so that a caller never mistakes it for an empty one).
struct FileContent {
  bool exists = false;
  std::string text;
  bool operator==(const FileContent&) const = default;
};
std::optional<FileContent> ReadFileContent(const std::string& path);

// Gives the file at path exactly `content` unless it holds it already, creating missing parent
// folders. The new content goes to a temporary file in the same folder, is flushed to disk and
// then renamed over the old one, so a reader sees either the old or the new file, never a part.
// A symbolic link is followed and its target replaced, so the link stays as the user made it.
// A new file gets the permissions the umask allows (0666 & ~umask), a replaced one keeps its own;
// a file without write permission is never replaced. Stale temporaries are removed first.
FileUpdate UpdateFile(const std::string& path, std::string_view content);

// The same, for a file that the caller read as `read`: just before the rename the file is read
// again, and when it no longer holds `read` the new content is dropped (kChangedMeanwhile), so an
// edit that another program made in the meantime is not lost. The caller can read and edit again.
FileUpdate ReplaceFile(const std::string& path, const FileContent& read, std::string_view content);

// Removes what an interrupted write to path left behind: the hidden temporary files of its name
// in its folder that belong to this user and are older than maxAge. Younger ones may belong to a
// write still under way in another process.
inline constexpr std::chrono::seconds kStaleTemporaryAge{60};
void RemoveStaleTemporaries(const std::string& path,
                            std::chrono::seconds maxAge = kStaleTemporaryAge);

}  // namespace pelmora

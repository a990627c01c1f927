#include "session/kept_flags.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "logmodel/log_fingerprint.h"
#include "logmodel/utf8_path.h"
#include "settings/kept_flags_folder.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExtension = ".pmflags";

void RemoveOldest(const fs::path& folder) {
  struct Kept {
    fs::file_time_type written;
    fs::path path;
  };
  std::vector<Kept> kept;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    if (Utf8FromPath(path.extension()) != kExtension) {
      continue;  // not one of ours
    }
    std::error_code timeError;
    const fs::file_time_type written = fs::last_write_time(path, timeError);
    if (!timeError) {
      kept.push_back({written, path});
    }
  }
  if (kept.size() <= kKeptFlagFiles) {
    return;
  }
  std::sort(kept.begin(), kept.end(),
            [](const Kept& a, const Kept& b) { return a.written > b.written; });
  for (std::size_t i = kKeptFlagFiles; i < kept.size(); ++i) {
    std::error_code ignored;  // one that cannot go now goes at a later write
    fs::remove(kept[i].path, ignored);
  }
}

}  // namespace

std::string KeptFlagsPath(const std::string& logPath) {
  const std::string folder = KeptFlagsFolder();
  if (folder.empty() || logPath.empty()) {
    return {};
  }
  char name[17];
  std::snprintf(name, sizeof name, "%016llx",
                static_cast<unsigned long long>(Fnv1a64(logPath.data(), logPath.size())));
  return Utf8FromPath(PathFromUtf8(folder) / PathFromUtf8(name + std::string(kExtension)));
}

bool KeepFlags(const std::string& logPath, const SavedFlags& flags) {
  const std::string path = KeptFlagsPath(logPath);
  if (path.empty()) {
    return false;
  }
  const fs::path folder = PathFromUtf8(KeptFlagsFolder());
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    return false;
  }
  // The kept file is the program's own: a read-only one there is replaced.
  const FlagFileWrite written = WriteFlagFile(path, flags, ReadOnlyTarget::kReplace);
  if (written.ok) {
    RemoveOldest(folder);
  }
  return written.ok;
}

void ForgetKeptFlags(const std::string& logPath) {
  const std::string path = KeptFlagsPath(logPath);
  if (!path.empty()) {
    std::error_code ignored;  // absent already is fine
    fs::remove(PathFromUtf8(path), ignored);
  }
}

KeptFlagsRead ReadKeptFlags(const std::string& logPath) {
  KeptFlagsRead kept;
  const std::string path = KeptFlagsPath(logPath);
  std::error_code error;
  if (path.empty() || !fs::exists(PathFromUtf8(path), error)) {
    return kept;
  }
  FlagFileRead read = ReadFlagFile(path);
  if (!read.flags) {
    kept.state = KeptFlagsState::kDamaged;
    return kept;
  }
  kept.state = KeptFlagsState::kRead;
  kept.flags = std::move(*read.flags);
  return kept;
}

std::string FlagFileEncodingName(const TextEncoding& encoding) {
  return encoding.GetKind() == TextEncoding::Kind::kLocale ? std::string()
                                                           : std::string(encoding.Name());
}

}  // namespace pelmora

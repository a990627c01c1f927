#include "session/kept_flags.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>
#include <vector>

#include "logmodel/log_fingerprint.h"
#include "logmodel/utf8_path.h"
#include "settings/kept_flags_folder.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExtension = ".pmflags";
// Between a set's hash and its log's in the name of the log's file for that set.
constexpr char kSetSeparator = '-';

std::string HashName(std::string_view text) {
  char name[17];
  std::snprintf(name, sizeof name, "%016llx",
                static_cast<unsigned long long>(Fnv1a64(text.data(), text.size())));
  return name;
}

// What the bound counts a file as: a log alone by its own name, a set's logs by the set's.
std::string OwnerOf(const fs::path& file) {
  const std::string stem = Utf8FromPath(file.stem());
  return stem.substr(0, stem.find(kSetSeparator));
}

void RemoveOldest(const fs::path& folder) {
  struct Owner {
    fs::file_time_type written;  // the newest of its files
    std::vector<fs::path> files;
  };
  std::map<std::string, Owner> owners;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    if (Utf8FromPath(path.extension()) != kExtension) {
      continue;  // not one of ours
    }
    std::error_code timeError;
    const fs::file_time_type written = fs::last_write_time(path, timeError);
    if (timeError) {
      continue;
    }
    Owner& owner = owners[OwnerOf(path)];
    owner.written = owner.files.empty() ? written : std::max(owner.written, written);
    owner.files.push_back(path);
  }
  if (owners.size() <= kKeptFlagFiles) {
    return;
  }
  std::vector<const Owner*> byAge;
  for (const auto& [name, owner] : owners) {
    byAge.push_back(&owner);
  }
  std::sort(byAge.begin(), byAge.end(),
            [](const Owner* a, const Owner* b) { return a->written > b->written; });
  for (std::size_t i = kKeptFlagFiles; i < byAge.size(); ++i) {
    for (const fs::path& file : byAge[i]->files) {
      std::error_code ignored;  // one that cannot go now goes at a later write
      fs::remove(file, ignored);
    }
  }
}

}  // namespace

std::string KeptFlagsPath(const std::string& logPath, const std::string& setKey) {
  const std::string folder = KeptFlagsFolder();
  if (folder.empty() || logPath.empty()) {
    return {};
  }
  std::string name = HashName(logPath);
  if (!setKey.empty()) {
    // No path holds a NUL: the set's key and the log's path cannot run into each other.
    name = HashName(setKey) + kSetSeparator + HashName(setKey + '\0' + logPath);
  }
  return Utf8FromPath(PathFromUtf8(folder) / PathFromUtf8(name + std::string(kExtension)));
}

bool KeepFlags(const std::string& logPath, const SavedFlags& flags, const std::string& setKey) {
  const std::string path = KeptFlagsPath(logPath, setKey);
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

void ForgetKeptFlags(const std::string& logPath, const std::string& setKey) {
  const std::string path = KeptFlagsPath(logPath, setKey);
  if (!path.empty()) {
    std::error_code ignored;  // absent already is fine
    fs::remove(PathFromUtf8(path), ignored);
  }
}

void ForgetKeptSetFlags(const std::string& setKey) {
  const std::string folder = KeptFlagsFolder();
  if (folder.empty() || setKey.empty()) {
    return;
  }
  const std::string owner = HashName(setKey);
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator it(PathFromUtf8(folder), error), end; !error && it != end;
       it.increment(error)) {
    const fs::path& path = it->path();
    const std::string stem = Utf8FromPath(path.stem());
    if (Utf8FromPath(path.extension()) == kExtension &&
        stem.find(kSetSeparator) != std::string::npos && OwnerOf(path) == owner) {
      files.push_back(path);
    }
  }
  for (const fs::path& file : files) {
    std::error_code ignored;  // absent already is fine
    fs::remove(file, ignored);
  }
}

KeptFlagsRead ReadKeptFlags(const std::string& logPath, const std::string& setKey) {
  KeptFlagsRead kept;
  const std::string path = KeptFlagsPath(logPath, setKey);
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

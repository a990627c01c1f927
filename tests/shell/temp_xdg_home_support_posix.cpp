/*
 * Supplies the POSIX side of the test helpers. TempXdgHome makes a unique folder with mkdtemp,
 * records HOME and the two XDG variables, and points them into that folder; its destructor
 * restores or unsets each one and deletes the folder. StampsBelow records the inode and
 * modification time of each regular file under a folder, and ReadText and WriteText move whole
 * files as raw bytes.
 */
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/temp_xdg_home.h"

namespace pelmora::test {
namespace {
const char* const kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
}  // namespace

TempXdgHome::TempXdgHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-shell-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::abort();  // no test here may run against the real home folder
  }
  root_ = pattern;
  for (const char* name : kVariables) {
    const char* value = getenv(name);
    // nullopt records an unset variable, so the destructor unsets it rather than setting it empty.
    saved_[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  }
  setenv("HOME", root_.c_str(), 1);
  setenv("XDG_DATA_HOME", DataHome().c_str(), 1);
  setenv("XDG_CONFIG_HOME", ConfigHome().c_str(), 1);
}

TempXdgHome::~TempXdgHome() {
  for (const auto& [name, value] : saved_) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::error_code ignored;
  // Owner rights are added back to the root first, so a test that took them away cannot block the
  // removal; errors are ignored, so the destructor does not throw.
  std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root_, ignored);
}

std::map<std::string, FileStamp> StampsBelow(const std::string& folder) {
  std::map<std::string, FileStamp> stamps;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    struct stat info {};
    // lstat does not follow symbolic links, so only real files are stamped.
    if (lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      stamps[std::filesystem::relative(it->path(), folder).string()] = {
          info.st_ino, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    }
  }
  return stamps;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const std::string& path, const std::string& text) {
  // Parent folders are made first, so a file can be written deep inside a fresh home.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace pelmora::test

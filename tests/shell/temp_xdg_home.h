#pragma once

#include <sys/stat.h>

#include <map>
#include <optional>
#include <string>

namespace pelmora::test {

// A fresh temporary folder that stands in for the user's home for as long as the object lives:
// HOME, XDG_DATA_HOME and XDG_CONFIG_HOME point into it, and are put back afterwards.
class TempXdgHome {
 public:
  TempXdgHome();
  ~TempXdgHome();
  TempXdgHome(const TempXdgHome&) = delete;
  TempXdgHome& operator=(const TempXdgHome&) = delete;

  const std::string& Root() const { return root_; }
  std::string DataHome() const { return root_ + "/data"; }
  std::string ConfigHome() const { return root_ + "/config"; }

 private:
  std::string root_;
  std::map<std::string, std::optional<std::string>> saved_;
};

// What tells a replaced file from an untouched one: a rename brings a new inode and a new time.
struct FileStamp {
  ino_t inode = 0;
  long long seconds = 0;
  long long nanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of every regular file below folder, by path relative to it.
std::map<std::string, FileStamp> StampsBelow(const std::string& folder);

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

}  // namespace pelmora::test

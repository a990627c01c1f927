// File names cross into std::filesystem as UTF-8 on every platform: a name outside the Windows
// ANSI code page keeps every character, and its parts come back as UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "logmodel/log_file_support.h"
#include "logmodel/utf8_path.h"

namespace pelmora {
namespace {

TEST(Utf8Path, PartsOfANonAsciiPathComeBackAsUtf8) {
  const std::filesystem::path path = PathFromUtf8("Журналы/Günlük kayıt.pmlog");
  EXPECT_EQ(Utf8FromPath(path.filename()), "Günlük kayıt.pmlog");
  EXPECT_EQ(Utf8FromPath(path.parent_path()), "Журналы");
  EXPECT_EQ(Utf8FromPath(path.stem()), "Günlük kayıt");
}

TEST(Utf8Path, ANonAsciiNameNamesTheFileOnDisk) {
  const test::TempLogFile log("Журнал.pmlog");
  log.WriteBytes("x");
  std::error_code error;
  EXPECT_EQ(std::filesystem::file_size(PathFromUtf8(log.path()), error), 1u);
  EXPECT_FALSE(error) << error.message();
  // The directory holds exactly that name, as the system lists it.
  bool found = false;
  for (const auto& entry : std::filesystem::directory_iterator(PathFromUtf8(log.directory()))) {
    found = found || Utf8FromPath(entry.path().filename()) == "Журнал.pmlog";
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace pelmora

// What the open-file dialog writes for one file and for several chosen together.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "winviewer/open_file_names.h"

namespace pelmora::win {
namespace {

std::vector<std::string> Paths(const std::wstring& buffer) {
  return PathsFromOpenFileNames(buffer.data(), buffer.size());
}

// The characters of a literal with its NULs, without the one the compiler adds.
template <std::size_t N>
std::wstring Buffer(const wchar_t (&text)[N]) {
  return std::wstring(text, N - 1);
}

TEST(OpenFileNames, OneFileIsItsFullPath) {
  EXPECT_EQ(Paths(Buffer(L"C:\\logs\\mon.pmlog\0\0")),
            std::vector<std::string>{"C:\\logs\\mon.pmlog"});
}

TEST(OpenFileNames, SeveralFilesAreJoinedToTheirFolder) {
  // Greek and Turkish names come back as UTF-8.
  const std::wstring buffer =
      Buffer(L"C:\\logs\0mon.pmlog\0\x03B4\x03B5.pmlog\0sal\x0131.pmlog\0\0");
  EXPECT_EQ(Paths(buffer),
            (std::vector<std::string>{"C:\\logs\\mon.pmlog", "C:\\logs\\\xCE\xB4\xCE\xB5.pmlog",
                                      "C:\\logs\\sal\xC4\xB1.pmlog"}));
  // A drive's root already ends with its separator.
  EXPECT_EQ(Paths(Buffer(L"D:\\\0a.pmlog\0b.pmlog\0\0")),
            (std::vector<std::string>{"D:\\a.pmlog", "D:\\b.pmlog"}));
}

TEST(OpenFileNames, LongPathsAndAnUnterminatedBufferAreSafe) {
  const std::wstring folder = L"\\\\?\\C:\\" + std::wstring(300, L'x');
  std::wstring buffer = folder + L'\0' + L"a.pmlog" + L'\0' + L'\0';
  EXPECT_EQ(Paths(buffer),
            std::vector<std::string>{"\\\\?\\C:\\" + std::string(300, 'x') + "\\a.pmlog"});
  // Nothing past the capacity is read: a name the buffer cuts off is not a name.
  buffer = Buffer(L"C:\\logs\0a.pmlog\0b.pm");
  EXPECT_EQ(Paths(buffer), std::vector<std::string>{"C:\\logs\\a.pmlog"});
  EXPECT_TRUE(Paths(Buffer(L"\0\0")).empty());
  EXPECT_TRUE(PathsFromOpenFileNames(nullptr, 0).empty());
}

}  // namespace
}  // namespace pelmora::win

// The registration on Windows, read back from HKEY_CLASSES_ROOT with the registry's own calls.
// HKEY_CLASSES_ROOT names a scratch key during each test, so the machine's associations stay as
// they were.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "scratch_registry_key_win32.h"
#include "shell/file_type_access.h"
#include "shell/last_error.h"
#include "shell/log_file_type.h"

namespace pelmora {
namespace {

using test::ScratchRegistryKey;

// Holds the registry type and the raw bytes of a value, so a test can check both that it is REG_SZ
// and exactly how it is terminated.
struct DefaultValue {
  DWORD type = REG_NONE;
  std::string bytes;
};

// The default value of a key below HKEY_CLASSES_ROOT, exactly as stored.
std::optional<DefaultValue> ReadDefault(const std::string& subKey) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  DefaultValue value;
  // 2048 bytes covers the paths these tests write; a larger value makes the query fail, and this
  // returns nullopt.
  std::vector<char> buffer(2048);
  DWORD size = static_cast<DWORD>(buffer.size());
  const LSTATUS status = RegQueryValueExA(key, "", nullptr, &value.type,
                                          reinterpret_cast<BYTE*>(buffer.data()), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // size now holds the number of bytes the query wrote, including the terminating NUL of a REG_SZ
  // value.
  value.bytes.assign(buffer.data(), size);
  return value;
}

// The text a REG_SZ default value holds with its terminating NUL, as registration stores it.
std::string Stored(const std::string& text) {
  // Example: Stored("a") is the two bytes 'a' and NUL, and Stored("") is a single NUL byte.
  return text + '\0';
}

struct KeyShape {
  DWORD subKeys = 0;
  DWORD values = 0;
};

// Counts the sub-keys and values directly under a key; ShapeOf("") opens the classes root itself.
std::optional<KeyShape> ShapeOf(const std::string& subKey) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  KeyShape shape;
  const LSTATUS status =
      RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &shape.subKeys, nullptr, nullptr,
                       &shape.values, nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? std::optional<KeyShape>(shape) : std::nullopt;
}

class FileTypeWin32 : public testing::Test {
 protected:
  // If classesRoot_ is not active, the test stops before any registration runs.
  void SetUp() override { ASSERT_TRUE(classesRoot_.Active()); }

  // A member, so it exists before SetUp and is destroyed only after the test body and TearDown.
  ScratchRegistryKey classesRoot_{HKEY_CLASSES_ROOT, "classes"};
};

void Fill(CGCFileTypeAccess& access, const std::string& exe) {
  access.SetExtension(kLogFileExtension);
  // The program path is quoted so that a path with blanks stays one argument.
  access.SetOpenCommand(("\"" + exe + "\" \"%1\"").c_str());
  access.SetDocumentClass(kLogDocumentClass);
  access.SetDocumentDescription(kLogDocumentDescription);
  access.SetIconSource((exe + ",0").c_str());
}

TEST_F(FileTypeWin32, RunningExecutableIsThisProgramsFullPath) {
  char expected[MAX_PATH];
  // GetModuleFileNameA returns the length without the NUL, and 0 on failure.
  const DWORD length = GetModuleFileNameA(nullptr, expected, MAX_PATH);
  ASSERT_GT(length, 0u);
  const std::string exe = RunningExecutablePath();
  EXPECT_EQ(exe, std::string(expected, length));
  EXPECT_TRUE(exe.ends_with("shell_file_type_win32_test.exe")) << exe;
  EXPECT_NE(GetFileAttributesA(exe.c_str()), INVALID_FILE_ATTRIBUTES);
}

// What start-up (and the "/r" switch) does: the six entries, in order, naming this program.
TEST_F(FileTypeWin32, RegistrationWritesTheSixEntriesNamingTheRunningProgram) {
  // RegisterLogFileType writes for the path of the running program.
  RegisterLogFileType();

  const std::string exe = RunningExecutablePath();
  ASSERT_FALSE(exe.empty());
  const std::string command = "\"" + exe + "\" \"%1\"";
  const std::string icon = exe + ",0";
  const std::vector<std::pair<std::string, std::string>> expected = {
      {".pmlog", "PelmoraLog.Document"},
      {".pmlog\\shell\\open\\command", command},
      {".pmlog\\DefaultIcon", icon},
      {"PelmoraLog.Document", "Pelmora Log File"},  // the type's name in Explorer
      {"PelmoraLog.Document\\DefaultIcon", icon},
      {"PelmoraLog.Document\\shell\\open\\command", command},
  };
  for (const auto& [subKey, text] : expected) {
    SCOPED_TRACE(subKey);
    const std::optional<DefaultValue> value = ReadDefault(subKey);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(value->bytes, Stored(text));
    EXPECT_EQ(ShapeOf(subKey)->values, 1u);  // the default value and nothing else
  }
  EXPECT_EQ(ShapeOf(".pmlog")->subKeys, 2u);  // shell and DefaultIcon
  EXPECT_EQ(ShapeOf("PelmoraLog.Document")->subKeys, 2u);
  EXPECT_EQ(ShapeOf("")->subKeys, 2u);  // nothing else appeared in the classes root

  // The order in which the writer wrote them.
  CGCFileTypeAccess access;
  // The registry keeps no order, so a separate CGCFileTypeAccess is given the same fields, and
  // WrittenEntries shows the order in which the writes ran.
  Fill(access, exe);
  ASSERT_TRUE(access.RegisterAll());
  ASSERT_EQ(access.WrittenEntries().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(access.WrittenEntries()[i].subKey, expected[i].first) << i;
    // Every entry sets the default value, which is named by the empty string.
    EXPECT_EQ(access.WrittenEntries()[i].valueName, "") << i;
    EXPECT_EQ(access.WrittenEntries()[i].text, expected[i].second) << i;
  }
}

TEST_F(FileTypeWin32, ProgramPathWithBlanksIsQuotedInTheOpenCommand) {
  RegisterLogFileTypeFor("C:\\Program Files\\View\\pv.exe");
  EXPECT_EQ(ReadDefault(".pmlog\\shell\\open\\command")->bytes,
            Stored("\"C:\\Program Files\\View\\pv.exe\" \"%1\""));
  EXPECT_EQ(ReadDefault("PelmoraLog.Document\\shell\\open\\command")->bytes,
            Stored("\"C:\\Program Files\\View\\pv.exe\" \"%1\""));
  EXPECT_EQ(ReadDefault(".pmlog\\DefaultIcon")->bytes, Stored("C:\\Program Files\\View\\pv.exe,0"));
}

TEST_F(FileTypeWin32, RegistrationOverwritesOurValuesAndRemovesNothing) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, ".pmlog\\shell\\open\\command", 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const char stale[] = "\"C:\\old\\pelmoralog.exe\" \"%1\"";
  // sizeof counts the literal's NUL, as a REG_SZ value stores it; an old command and an extra
  // named value are placed under the key before registration runs.
  RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(stale), sizeof stale);
  const char other[] = "text/plain";
  RegSetValueExA(key, "Content Type", 0, REG_SZ, reinterpret_cast<const BYTE*>(other),
                 sizeof other);
  RegCloseKey(key);

  RegisterLogFileTypeFor("C:\\new\\pelmoralog.exe");
  EXPECT_EQ(ReadDefault(".pmlog\\shell\\open\\command")->bytes,
            Stored("\"C:\\new\\pelmoralog.exe\" \"%1\""));
  // The default value was replaced in place and the named value was untouched, so the count is
  // still 2.
  EXPECT_EQ(ShapeOf(".pmlog\\shell\\open\\command")->values, 2u);  // the other value stays
}

TEST_F(FileTypeWin32, EmptyFieldsWriteNothingOfTheirStep) {
  CGCFileTypeAccess access;
  Fill(access, "C:\\p.exe");
  access.SetExtension("");
  EXPECT_TRUE(access.RegisterExtensionKey());
  // ShapeOf("") reads the classes root, which is still empty.
  EXPECT_EQ(ShapeOf("")->subKeys, 0u);

  access.SetExtension(kLogFileExtension);
  access.SetDocumentClass("");
  EXPECT_TRUE(access.RegisterDocumentKey());
  EXPECT_EQ(ShapeOf("")->subKeys, 0u);
  EXPECT_TRUE(access.RegisterAll());
  EXPECT_EQ(ShapeOf("")->subKeys, 1u);                  // the extension's key alone
  EXPECT_EQ(ReadDefault(".pmlog")->bytes, Stored(""));  // the empty class is still written

  // An empty description still gives the class key a value: one NUL byte, not a missing one.
  access.SetDocumentClass(kLogDocumentClass);
  access.SetDocumentDescription(nullptr);
  EXPECT_TRUE(access.RegisterDocumentKey());
  EXPECT_EQ(ReadDefault("PelmoraLog.Document")->bytes, std::string(1, '\0'));
}

TEST_F(FileTypeWin32, FailedWritesDoNotStopTheOthers) {
  // A key name longer than the registry's 255 characters cannot be created.
  const std::string overlong(300, 'x');
  CGCFileTypeAccess access;
  Fill(access, "C:\\p.exe");
  access.SetExtension(overlong.c_str());
  // RegisterAll still returns true even though the extension's writes failed.
  EXPECT_TRUE(access.RegisterAll());
  EXPECT_FALSE(ReadDefault("." + overlong).has_value());
  EXPECT_EQ(ReadDefault("PelmoraLog.Document\\shell\\open\\command")->bytes,
            Stored("\"C:\\p.exe\" \"%1\""));
  // WrittenEntries still lists all six writes, including those the registry refused, so it records
  // calls rather than successes.
  EXPECT_EQ(access.WrittenEntries().size(), 6u);
}

TEST_F(FileTypeWin32, InvalidArgumentsSetTheThreadsLastErrorAndCreateNothing) {
  CGCFileTypeAccess access;
  // Cleared first, so the code read next comes from the refused call.
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(access.SetRegistryString(access.ClassesRoot(), "", "", "text"));
  // E_INVALIDARG is an HRESULT; the thread's last error holds its bit pattern, hence the DWORD
  // cast.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(E_INVALIDARG));
  EXPECT_EQ(LastErrorCode(), kErrorInvalidArgument);

  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(access.SetRegistryString(access.ClassesRoot(), ".pmlog", "", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(E_INVALIDARG));
  // These three calls are refused too; their error code is not checked again.
  EXPECT_FALSE(access.SetRegistryString(nullptr, ".pmlog", "", "text"));
  EXPECT_FALSE(access.SetRegistryString(access.ClassesRoot(), nullptr, "", "text"));
  EXPECT_FALSE(access.SetRegistryString(access.ClassesRoot(), ".pmlog", nullptr, "text"));
  // None of the refused calls created a key.
  EXPECT_EQ(ShapeOf("")->subKeys, 0u);

  // SetLastErrorCode writes the thread's Windows last error, as GetLastError reading 1234 shows.
  SetLastErrorCode(1234);
  EXPECT_EQ(GetLastError(), 1234u);
  // A non-empty value name is accepted, and the key ends up with that one named value.
  EXPECT_TRUE(access.SetRegistryString(access.ClassesRoot(), ".pmlog", "Named", "v"));
  EXPECT_EQ(ShapeOf(".pmlog")->values, 1u);
}

}  // namespace
}  // namespace pelmora

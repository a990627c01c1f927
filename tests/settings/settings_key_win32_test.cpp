// The registry form seen from outside: what CSettingsKey writes is what other registry users read,
// and what they write CSettingsKey reads, with the registry's own calls on the other side.
// HKEY_CURRENT_USER is a scratch key during each test (temp_config_support_win32.cpp).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "settings/recent_files.h"
#include "settings/settings_key.h"

namespace pelmora {
namespace {

constexpr char kGuiKey[] = "Software\\Pelmora Technology\\PelmoraLog\\GUI";
constexpr char kOpenedKey[] = "Software\\Pelmora Technology\\PelmoraLog\\opened";

struct RawValue {
  LSTATUS status = ERROR_FILE_NOT_FOUND;
  DWORD type = REG_NONE;
  std::string bytes;
};

RawValue ReadRaw(const char* keyPath, const char* name) {
  RawValue value;
  HKEY key = nullptr;
  value.status = RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key);
  if (value.status != ERROR_SUCCESS) {
    return value;
  }
  char buffer[512];
  DWORD size = sizeof buffer;
  value.status =
      RegQueryValueExA(key, name, nullptr, &value.type, reinterpret_cast<BYTE*>(buffer), &size);
  if (value.status == ERROR_SUCCESS) {
    value.bytes.assign(buffer, size);
  }
  RegCloseKey(key);
  return value;
}

LSTATUS WriteRaw(const char* keyPath, const char* name, DWORD type, const std::string& bytes) {
  HKEY key = nullptr;
  LSTATUS status = RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_SET_VALUE, nullptr, &key, nullptr);
  if (status == ERROR_SUCCESS) {
    status = RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                            static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
  }
  return status;
}

bool KeyExists(const char* keyPath) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

TEST(SettingsKeyWin32, WritesLandInTheRegistryWithTheirTypesAndBytes) {
  EXPECT_FALSE(KeyExists("Software\\Pelmora Technology"));
  {
    CSettingsKey gui("GUI", true, SettingsHive::kCurrentUser);
    ASSERT_TRUE(gui.HoldsKey());
    EXPECT_TRUE(gui.WriteDword("rt", -2));
    EXPECT_TRUE(gui.WriteDword("rr", 1024));
  }
  EXPECT_TRUE(KeyExists(kGuiKey));
  const RawValue top = ReadRaw(kGuiKey, "rt");
  ASSERT_EQ(top.status, ERROR_SUCCESS);
  EXPECT_EQ(top.type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(top.bytes, std::string("\xfe\xff\xff\xff", 4));
  EXPECT_EQ(ReadRaw(kGuiKey, "RR").bytes, std::string("\x00\x04\x00\x00", 4));

  {
    CSettingsKey opened("opened", true, SettingsHive::kCurrentUser);
    EXPECT_TRUE(opened.WriteString("0", "C:\\logs\\a.pmlog"));
    EXPECT_TRUE(opened.WriteString("1", ""));
  }
  const RawValue path = ReadRaw(kOpenedKey, "0");
  EXPECT_EQ(path.type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(path.bytes, std::string("C:\\logs\\a.pmlog\0", 16));
  const RawValue empty = ReadRaw(kOpenedKey, "1");
  EXPECT_EQ(empty.type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(empty.bytes, std::string(1, '\0'));

  EXPECT_TRUE(CSettingsKey("opened", true, SettingsHive::kCurrentUser).DeleteValue("1"));
  EXPECT_EQ(ReadRaw(kOpenedKey, "1").status, ERROR_FILE_NOT_FOUND);
}

TEST(SettingsKeyWin32, ValuesOtherProgramsWroteReadByTheirType) {
  ASSERT_EQ(WriteRaw(kOpenedKey, "0", REG_SZ, std::string("C:\\a.pmlog\0C:\\b.pmlog\0", 22)),
            ERROR_SUCCESS);
  ASSERT_EQ(WriteRaw(kOpenedKey, "1", REG_DWORD, std::string("\x07\x00\x00\x00", 4)),
            ERROR_SUCCESS);
  ASSERT_EQ(WriteRaw(kOpenedKey, "2", REG_EXPAND_SZ, std::string("%TEMP%\\c.pmlog", 15)),
            ERROR_SUCCESS);
  ASSERT_EQ(WriteRaw(kOpenedKey, "3", REG_SZ, "unterminated"), ERROR_SUCCESS);

  const CSettingsKey opened("opened");
  std::string text = "unchanged";
  EXPECT_TRUE(opened.ReadString("0", text));
  EXPECT_EQ(text, "C:\\a.pmlog");  // the embedded NUL ends the text
  text = "unchanged";
  EXPECT_FALSE(opened.ReadString("1", text));  // REG_DWORD: not text
  EXPECT_EQ(text, "unchanged");
  EXPECT_FALSE(opened.ReadString("2", text));  // only REG_SZ is text here
  EXPECT_EQ(text, "unchanged");
  EXPECT_TRUE(opened.ReadString("3", text));
  EXPECT_EQ(text, "unterminated");

  unsigned char bytes[4] = {};
  uint32_t byteCount = sizeof bytes;
  EXPECT_TRUE(opened.QueryValue("1", bytes, byteCount));  // the type is not examined
  EXPECT_EQ(byteCount, 4u);
  EXPECT_EQ(bytes[0], 7);

  // The recent-files list reads the same slots: text as found, anything else as empty.
  EXPECT_EQ(ReadRecentFileSlot(0), "C:\\a.pmlog");
  EXPECT_EQ(ReadRecentFileSlot(1), "");
  EXPECT_EQ(ReadRecentFileSlot(3), "unterminated");
}

TEST(SettingsKeyWin32, ReadingFormOpensForReadingOnly) {
  { CSettingsKey create("GUI", true, SettingsHive::kCurrentUser); }
  CSettingsKey reader("GUI");
  ASSERT_TRUE(reader.HoldsKey());
  EXPECT_FALSE(reader.WriteDword("rt", 1));  // KEY_READ does not allow setting values
  EXPECT_EQ(ReadRaw(kGuiKey, "rt").status, ERROR_FILE_NOT_FOUND);
}

// Paths are UTF-8 inside the program and UTF-16 in the registry: one outside the ANSI code page
// is stored whole and read back byte for byte, by the store and by the recent-files list.
TEST(SettingsKeyWin32, NonAsciiPathsRoundTripThroughTheWideRegistry) {
  const std::string cyrillic = "C:\\Журналы\\Журнал.pmlog";
  const std::string turkish = "D:\\Kayıtlar\\Günlük kayıt.pmlog";
  {
    CSettingsKey opened("opened", true, SettingsHive::kCurrentUser);
    ASSERT_TRUE(opened.WriteString("0", cyrillic));
  }
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Pelmora Technology\\PelmoraLog\\opened", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
  wchar_t stored[128] = L"";
  DWORD size = sizeof stored;
  DWORD type = REG_NONE;
  EXPECT_EQ(RegQueryValueExW(key, L"0", nullptr, &type, reinterpret_cast<BYTE*>(stored), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(std::wstring(stored, size / sizeof(wchar_t)),
            std::wstring(L"C:\\Журналы\\Журнал.pmlog", 24));  // the terminator included

  std::string text;
  EXPECT_TRUE(CSettingsKey("opened").ReadString("0", text));
  EXPECT_EQ(text, cyrillic);

  AddRecentFile(turkish);
  EXPECT_EQ(ReadRecentFileSlot(0), turkish);
  EXPECT_EQ(ReadRecentFileSlot(1), cyrillic);
  EXPECT_EQ(RecentFileLabel(ReadRecentFileSlot(0)), "Günlük kayıt.pmlog");
}

// A path an older build stored through the ANSI calls was kept by the registry as UTF-16, so the
// wide reading gives it back as UTF-8.
TEST(SettingsKeyWin32, PathsAnOlderBuildStoredAreReadAsUtf8) {
  if (GetACP() != 1252) {
    GTEST_SKIP() << "the stored bytes are of code page 1252";
  }
  ASSERT_EQ(WriteRaw(kOpenedKey, "0", REG_SZ, std::string("C:\\G\xFCnl\xFCk.pmlog\0", 16)),
            ERROR_SUCCESS);
  EXPECT_EQ(ReadRecentFileSlot(0), "C:\\Günlük.pmlog");
}

}  // namespace
}  // namespace pelmora

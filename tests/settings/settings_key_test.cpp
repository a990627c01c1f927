/*
 * Checks CSettingsKey over the settings store. The reading form, given only a subkey, opens
 * without ever creating a key; the creating form, with create set and a hive, makes the whole path
 * under kSettingsRoot in one call. Text and DWORD values round trip, and text reads follow fixed
 * rules for NULs, missing terminators and oversize values. QueryValue reports the size it needs,
 * value and key names compare without letter case, and a path too long for the buffer opens
 * nothing. StoreRawText goes through SettingsStoreKey directly to store text bytes that
 * CSettingsKey would not write.
 */
#include "settings/settings_key.h"

#include <gtest/gtest.h>

#include <string>

namespace pelmora {
namespace {

// The creating form, with create set, in the current-user hive.
CSettingsKey CreateKey(std::string_view subKey) {
  return CSettingsKey(subKey, true, SettingsHive::kCurrentUser);
}

// Stores raw bytes as a text value, as another program could.
void StoreRawText(std::string_view subKey, std::string_view name, const std::string& bytes) {
  // SetValue stores exactly the bytes given as text, adding no terminating NUL.
  auto key = SettingsStoreKey::Create(SettingsHive::kCurrentUser,
                                      std::string(kSettingsRoot) + "\\" + std::string(subKey));
  ASSERT_TRUE(key.has_value());
  ASSERT_EQ(key->SetValue(name, SettingsValueType::kText, bytes.data(),
                          static_cast<uint32_t>(bytes.size())),
            SettingsStatus::kOk);
}

TEST(SettingsKeyTest, ReadingOnAFreshProfileCreatesNothingAndFails) {
  const CSettingsKey key("GUI");
  EXPECT_FALSE(key.HoldsKey());
  unsigned char bytes[4] = {1, 2, 3, 4};
  uint32_t byteCount = sizeof bytes;
  EXPECT_FALSE(key.QueryValue("rt", bytes, byteCount));
  std::string text = "before";
  // On a missing key ReadString fails and also clears the text.
  EXPECT_FALSE(key.ReadString("0", text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(CSettingsKey("").HoldsKey());
}

TEST(SettingsKeyTest, CreatingFormMakesTheWholePathInOneCall) {
  { CSettingsKey key = CreateKey("GUI"); }
  EXPECT_TRUE(CSettingsKey("").HoldsKey());
  EXPECT_TRUE(CSettingsKey("GUI").HoldsKey());
  EXPECT_FALSE(CSettingsKey("opened").HoldsKey());
  EXPECT_TRUE(SettingsStoreKey::OpenForReading(SettingsHive::kCurrentUser, "Software"));
  EXPECT_TRUE(
      SettingsStoreKey::OpenForReading(SettingsHive::kCurrentUser, "Software\\Pelmora Technology"));
}

TEST(SettingsKeyTest, CreatingFormWithoutCreateOnlyOpens) {
  // With create false, a fresh profile gets no key, not even the root.
  EXPECT_FALSE(CSettingsKey("GUI", false, SettingsHive::kCurrentUser).HoldsKey());
  EXPECT_FALSE(CSettingsKey("").HoldsKey());
  { CSettingsKey key = CreateKey("GUI"); }
  EXPECT_TRUE(CSettingsKey("GUI", false, SettingsHive::kCurrentUser).HoldsKey());
}

TEST(SettingsKeyTest, TextAndDwordRoundTripAndKeepTheirTypes) {
  CSettingsKey writer = CreateKey("opened");
  EXPECT_TRUE(writer.WriteString("0", "/var/log/mail/a.pmlog"));
  // WriteDword takes a signed value; -7 comes back as four bytes.
  EXPECT_TRUE(writer.WriteDword("1", -7));

  const CSettingsKey reader("opened");
  std::string text;
  EXPECT_TRUE(reader.ReadString("0", text));
  EXPECT_EQ(text, "/var/log/mail/a.pmlog");

  // A DWORD read as a string leaves the string as it was.
  text = "unchanged";
  // A value of the wrong type leaves the text untouched, while a missing value clears it.
  EXPECT_FALSE(reader.ReadString("1", text));
  EXPECT_EQ(text, "unchanged");

  int32_t value = 0;
  uint32_t byteCount = sizeof value;
  EXPECT_TRUE(reader.QueryValue("1", &value, byteCount));
  EXPECT_EQ(byteCount, 4u);
  EXPECT_EQ(value, -7);
}

TEST(SettingsKeyTest, MissingValueReadsAsEmptyAndFalse) {
  { CSettingsKey key = CreateKey("opened"); }
  const CSettingsKey key("opened");
  ASSERT_TRUE(key.HoldsKey());
  std::string text = "stale";
  EXPECT_FALSE(key.ReadString("3", text));
  EXPECT_EQ(text, "");
  int32_t value = 42;
  uint32_t byteCount = sizeof value;
  EXPECT_FALSE(key.QueryValue("rt", &value, byteCount));
  // On a missing value QueryValue leaves the buffer as it was.
  EXPECT_EQ(value, 42);
}

TEST(SettingsKeyTest, EmptyTextIsAOneByteValue) {
  CSettingsKey key = CreateKey("opened");
  ASSERT_TRUE(key.WriteString("0", ""));
  char bytes[8] = {'x', 'x'};
  uint32_t byteCount = sizeof bytes;
  EXPECT_TRUE(key.QueryValue("0", bytes, byteCount));
  // The empty text is stored as a single NUL byte.
  EXPECT_EQ(byteCount, 1u);
  EXPECT_EQ(bytes[0], '\0');
  std::string text = "stale";
  EXPECT_TRUE(key.ReadString("0", text));
  EXPECT_EQ(text, "");
}

TEST(SettingsKeyTest, WriteStringStoresTheTerminatingNul) {
  CSettingsKey key = CreateKey("opened");
  ASSERT_TRUE(key.WriteString("0", "abc"));
  char bytes[8] = {};
  uint32_t byteCount = sizeof bytes;
  ASSERT_TRUE(key.QueryValue("0", bytes, byteCount));
  // "abc" is stored as four bytes, the NUL included.
  EXPECT_EQ(std::string(bytes, byteCount), std::string("abc\0", 4));
}

TEST(SettingsKeyTest, EmbeddedNulEndsTheText) {
  // Fifteen bytes: "/logs/a", a NUL and "/logs/b"; ReadString stops at the first NUL.
  StoreRawText("opened", "0", std::string("/logs/a\0/logs/b", 15));
  std::string text;
  EXPECT_TRUE(CSettingsKey("opened").ReadString("0", text));
  EXPECT_EQ(text, "/logs/a");
}

TEST(SettingsKeyTest, TextWithoutTerminatorIsReadWhole) {
  // Eleven bytes with no NUL are still read whole.
  StoreRawText("opened", "0", "/logs/plain");
  std::string text;
  EXPECT_TRUE(CSettingsKey("opened").ReadString("0", text));
  EXPECT_EQ(text, "/logs/plain");
}

TEST(SettingsKeyTest, TextFillingTheReadBufferExactlyIsRead) {
  const std::string longest(kSettingsTextBufferSize - 2, 'p');  // 65,535 bytes with the NUL
  // Stored with its NUL, this is one byte less than kSettingsTextBufferSize and is still read
  // whole.
  ASSERT_TRUE(CreateKey("opened").WriteString("0", longest));
  std::string text;
  EXPECT_TRUE(CSettingsKey("opened").ReadString("0", text));
  EXPECT_EQ(text, longest);
}

TEST(SettingsKeyTest, OversizeTextFailsWithTheEmptyText) {
  const std::string tooLong(kSettingsTextBufferSize - 1, 'p');  // 65,536 bytes with the NUL
  // Writing one byte more than the longest readable text succeeds, since the limit holds only for
  // reading; the read fails and clears the text.
  ASSERT_TRUE(CreateKey("opened").WriteString("0", tooLong));
  std::string text = "stale";
  EXPECT_FALSE(CSettingsKey("opened").ReadString("0", text));
  EXPECT_EQ(text, "");

  // 200,000 bytes with no terminator fail the same way.
  StoreRawText("opened", "1", std::string(200000, 'q'));
  text = "stale";
  EXPECT_FALSE(CSettingsKey("opened").ReadString("1", text));
  EXPECT_EQ(text, "");
}

TEST(SettingsKeyTest, QueryValueReportsTheSizeWhenTheBufferIsTooSmall) {
  ASSERT_TRUE(CreateKey("opened").WriteString("0", "/logs/abcdef"));
  char bytes[4] = {'k', 'e', 'e', 'p'};
  uint32_t byteCount = sizeof bytes;
  EXPECT_FALSE(CSettingsKey("opened").QueryValue("0", bytes, byteCount));
  // On a buffer too small, byteCount becomes the size needed, here 12 characters plus the NUL, and
  // the buffer is left as it was.
  EXPECT_EQ(byteCount, 13u);
  EXPECT_EQ(std::string(bytes, 4), "keep");
}

TEST(SettingsKeyTest, NamesCompareWithoutLetterCase) {
  // Written as "RT" under "GUI", then opened as "gui" and read as "rt".
  ASSERT_TRUE(CreateKey("GUI").WriteDword("RT", 120));
  const CSettingsKey key("gui");
  ASSERT_TRUE(key.HoldsKey());
  int32_t value = 0;
  uint32_t byteCount = sizeof value;
  EXPECT_TRUE(key.QueryValue("rt", &value, byteCount));
  EXPECT_EQ(value, 120);

  // Writing under another case replaces the one value rather than adding a second.
  ASSERT_TRUE(CreateKey("Gui").WriteDword("Rt", 130));
  byteCount = sizeof value;
  EXPECT_TRUE(key.QueryValue("RT", &value, byteCount));
  EXPECT_EQ(value, 130);
  // A third spelling of the name deletes the same value.
  EXPECT_TRUE(CreateKey("GUI").DeleteValue("rT"));
  byteCount = sizeof value;
  EXPECT_FALSE(key.QueryValue("rt", &value, byteCount));
}

TEST(SettingsKeyTest, DeleteValueFailsForAMissingValueAndRemovesAPresentOne) {
  CSettingsKey key = CreateKey("opened");
  // Deleting a value that is not there fails.
  EXPECT_FALSE(key.DeleteValue("4"));
  ASSERT_TRUE(key.WriteString("4", "/x"));
  EXPECT_TRUE(key.DeleteValue("4"));
  std::string text;
  EXPECT_FALSE(key.ReadString("4", text));
}

TEST(SettingsKeyTest, PathLongerThanTheBufferOpensNoKey) {
  // Root (38 characters), a backslash and 216 more make 255 characters: the longest that fits.
  const std::string fits(255 - kSettingsRoot.size() - 1, 'k');
  const std::string tooLong = fits + "k";
  // At the limit the key opens and can be written; one character more makes every operation fail,
  // in both forms and through OpenForReading.
  CSettingsKey longest = CreateKey(fits);
  EXPECT_TRUE(longest.HoldsKey());
  EXPECT_TRUE(longest.WriteDword("v", 1));

  CSettingsKey rejected = CreateKey(tooLong);
  EXPECT_FALSE(rejected.HoldsKey());
  EXPECT_FALSE(rejected.WriteDword("v", 1));
  EXPECT_FALSE(rejected.WriteString("v", "x"));
  EXPECT_FALSE(rejected.DeleteValue("v"));
  EXPECT_FALSE(CSettingsKey(tooLong).HoldsKey());
  EXPECT_FALSE(SettingsStoreKey::OpenForReading(SettingsHive::kCurrentUser,
                                                std::string(kSettingsRoot) + "\\" + tooLong));
}

TEST(SettingsKeyTest, ObjectWithoutKeyFailsEveryOperation) {
  // The reading form on a fresh profile holds no key, so each write and delete fails.
  CSettingsKey key("GUI");
  ASSERT_FALSE(key.HoldsKey());
  EXPECT_FALSE(key.WriteString("0", "x"));
  EXPECT_FALSE(key.WriteDword("rt", 1));
  EXPECT_FALSE(key.DeleteValue("rt"));
  EXPECT_FALSE(CSettingsKey("").HoldsKey());
}

}  // namespace
}  // namespace pelmora

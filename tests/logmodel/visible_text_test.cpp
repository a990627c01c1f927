#include "logmodel/visible_text.h"

#include <gtest/gtest.h>

#include <string>

#include "logmodel/export_text.h"
#include "logmodel/log_file_support.h"

namespace pelmora {
namespace {

std::string Visible(std::string_view text, ControlForm form) {
  std::string out = "<";
  AppendVisibleText(out, text, form);
  return out;
}

constexpr ControlForm kAllForms[] = {ControlForm::kUtf8Pictures, ControlForm::kCaretUtf8Text,
                                     ControlForm::kCaretCodePage};

TEST(VisibleText, ControlCharactersBecomeSymbolsAndTabStays) {
  const std::string text = "a\r\nb\x1b[2J\x7f\tc\x01";
  EXPECT_EQ(Visible(text, ControlForm::kUtf8Pictures), "<a␍␊b␛[2J␡\tc␁");
  EXPECT_EQ(Visible(text, ControlForm::kCaretUtf8Text), "<a^M^Jb^[[2J^?\tc^A");
  EXPECT_EQ(Visible(text, ControlForm::kCaretCodePage), "<a^M^Jb^[[2J^?\tc^A");
  EXPECT_EQ(Visible(std::string("\x1f\x00", 2), ControlForm::kUtf8Pictures), "<␟␀");
}

TEST(VisibleText, BidiAndC1ControlsAreNeutralisedInUtf8Text) {
  // U+202E RIGHT-TO-LEFT OVERRIDE would show "invoice", the override, "gnp.exe" as
  // "invoiceexe.png".
  const std::string spoof = "invoice\u202Egnp.exe";
  EXPECT_EQ(Visible(spoof, ControlForm::kUtf8Pictures), "<invoice\uFFFDgnp.exe");
  EXPECT_EQ(Visible(spoof, ControlForm::kCaretUtf8Text), "<invoice?gnp.exe");
  const std::string every = "\u202A\u202B\u202C\u202D\u2066\u2067\u2068\u2069\u0080\u009B";
  std::string replaced;
  for (int i = 0; i < 10; ++i) {
    replaced += "\uFFFD";
  }
  EXPECT_EQ(Visible(every, ControlForm::kUtf8Pictures), "<" + replaced);
  EXPECT_EQ(Visible(every, ControlForm::kCaretUtf8Text), "<??????????");
  // In a code page those bytes are other characters (in 1252 "â€®") and stay.
  EXPECT_EQ(Visible(spoof, ControlForm::kCaretCodePage), "<" + spoof);
}

TEST(VisibleText, OrdinaryTextIsUnchanged) {
  // Neighbours of the controls: U+2010, U+2029, U+206A, U+00A0, U+20AC, Greek, Turkish; a lone
  // lead byte and a sequence cut short at the end are not controls either.
  const std::string text =
      "\u2010\u2029\u206A\u202F\u00A0\u00BF\u20AC σάς ıİ Ölçü "
      "\xC2\xE2\x80";
  for (const ControlForm form : kAllForms) {
    EXPECT_EQ(Visible(text, form), "<" + text);
    EXPECT_EQ(Visible("", form), "<");
  }
}

TEST(VisibleText, ControlsAreFoundAtEveryOffset) {
  // The text is looked at eight bytes at a time: a control in any lane and in the tail counts.
  for (std::size_t at = 0; at < 19; ++at) {
    std::string text(19, 'x');
    text[at] = '\n';
    std::string expected(19, 'x');
    expected.replace(at, 1, "^J");
    EXPECT_EQ(Visible(text, ControlForm::kCaretUtf8Text), "<" + expected) << at;
    text.replace(at, 1, "\u202E");
    expected = std::string(19, 'x').replace(at, 1, "?");
    EXPECT_EQ(Visible(text, ControlForm::kCaretUtf8Text), "<" + expected) << at;
  }
}

TEST(VisibleText, AFieldOfControlsFitsTheGrowthBound) {
  const std::string controls(LogRecord::kDescriptionWidth, '\x1b');
  std::string out;
  AppendVisibleText(out, controls, ControlForm::kUtf8Pictures);
  EXPECT_EQ(out.size(), controls.size() * kMaxVisibleGrowth);
  EXPECT_EQ(out.substr(out.size() - 3), "␛");
}

TEST(VisibleText, AForgedRecordStaysOnItsLine) {
  const std::string ip(16, '\r');
  const std::string id(20, '\x1b');
  const std::string forged =
      "ok\r\n00:00:01,  1,  2,  3,  10.0.0.9,  id,  forged" + std::string(206, '\x7f');
  const LogRecord record = test::MakeRecord(0, 1, 2, 3, ip, id, forged);
  for (const ControlForm form : kAllForms) {
    std::string out;
    AppendExportLine(out, record, 0, form);
    EXPECT_EQ(out.find('\n'), out.size() - 1);
    EXPECT_EQ(out.find('\r'), out.size() - 2);
    EXPECT_EQ(out.find('\x1b'), std::string::npos);
    EXPECT_EQ(out.find('\x7f'), std::string::npos);
  }
  std::string out;
  AppendExportLine(out, test::MakeRecord(0, 1, 2, 3, "", "", "ok\r\nnext"), 0,
                   ControlForm::kUtf8Pictures);
  EXPECT_EQ(out, "00:00:00,  1,  2,  3,  ,  ,  ok␍␊next\r\n");
}

}  // namespace
}  // namespace pelmora

// The main window's dialog template, read from the program's resources as the resource compiler
// wrote it, against the session's control table: the same controls, texts and places, and the
// same size, so that the Windows layout and the table cannot drift apart.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "session/control_table.h"
#include "winviewer/resource_ids.h"

namespace pelmora::test {
namespace {

// The predefined window classes a template names by number.
constexpr uint16_t kStaticClass = 0x0082;
constexpr uint16_t kComboBoxClass = 0x0085;

struct TemplateItem {
  int id = 0;
  std::optional<uint16_t> classAtom;  // a predefined class, else a class named by its text
  std::string text;                   // ASCII texts only: the table's are
  DialogRect rect;
};

struct DialogTemplate {
  DialogRect rect;
  std::vector<TemplateItem> items;
};

// Reads a DLGTEMPLATEEX and its items; nothing when the bytes end before the template does.
class TemplateReader {
 public:
  TemplateReader(const BYTE* bytes, std::size_t size) : begin_(bytes), size_(size) {}

  std::optional<DialogTemplate> Read() {
    DialogTemplate dialog;
    const uint16_t version = Word();
    const uint16_t signature = Word();
    Skip(4 + 4);  // help id, extended style
    const uint32_t style = DoubleWord();
    const uint16_t count = Word();
    dialog.rect = Rect();
    SkipNameOrNumber();  // menu
    SkipNameOrNumber();  // class
    Text();              // caption
    if ((style & DS_SETFONT) != 0) {
      Skip(2 + 2 + 1 + 1);  // point size, weight, italic, character set
      Text();               // typeface
    }
    if (version != 1 || signature != 0xFFFF) {
      return std::nullopt;
    }
    for (uint16_t i = 0; i < count && !overrun_; ++i) {
      AlignToDoubleWord();
      TemplateItem item;
      Skip(4 + 4 + 4);  // help id, extended style, style
      item.rect = Rect();
      item.id = static_cast<int32_t>(DoubleWord());
      item.classAtom = NameOrNumber(nullptr);
      [[maybe_unused]] const std::optional<uint16_t> textNumber = NameOrNumber(&item.text);
      Skip(Word());  // creation data
      dialog.items.push_back(item);
    }
    if (overrun_) {
      return std::nullopt;
    }
    return dialog;
  }

 private:
  void Skip(std::size_t bytes) {
    if (at_ + bytes > size_) {
      overrun_ = true;
      at_ = size_;
      return;
    }
    at_ += bytes;
  }
  uint16_t Word() {
    uint16_t value = 0;
    if (at_ + sizeof(value) <= size_) {
      std::memcpy(&value, begin_ + at_, sizeof(value));
    }
    Skip(sizeof(value));
    return value;
  }
  uint32_t DoubleWord() {
    const uint32_t low = Word();
    return low | (uint32_t{Word()} << 16);
  }
  DialogRect Rect() {
    DialogRect rect;
    rect.x = static_cast<int16_t>(Word());
    rect.y = static_cast<int16_t>(Word());
    rect.width = static_cast<int16_t>(Word());
    rect.height = static_cast<int16_t>(Word());
    return rect;
  }
  std::string Text() {
    std::string text;
    for (uint16_t c = Word(); c != 0 && !overrun_; c = Word()) {
      text += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return text;
  }
  // A number (0xFFFF and the number), nothing (0), or a text, which goes to `text`.
  std::optional<uint16_t> NameOrNumber(std::string* text) {
    const std::size_t start = at_;
    const uint16_t first = Word();
    if (first == 0xFFFF) {
      return Word();
    }
    if (first != 0) {
      at_ = start;
      const std::string name = Text();
      if (text != nullptr) {
        *text = name;
      }
    }
    return std::nullopt;
  }
  void SkipNameOrNumber() { [[maybe_unused]] const auto ignored = NameOrNumber(nullptr); }
  void AlignToDoubleWord() { Skip((4 - at_ % 4) % 4); }

  const BYTE* begin_;
  std::size_t size_;
  std::size_t at_ = 0;
  bool overrun_ = false;
};

std::optional<DialogTemplate> MainWindowTemplate() {
  const HMODULE module = GetModuleHandleA(nullptr);
  const HRSRC found =
      FindResourceA(module, MAKEINTRESOURCEA(IDD_PELMORALOG_DIALOG), MAKEINTRESOURCEA(5));
  const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) {
    return std::nullopt;
  }
  return TemplateReader(static_cast<const BYTE*>(bytes), SizeofResource(module, found)).Read();
}

void ExpectSamePlace(const DialogRect& actual, const DialogRect& expected, bool dropDown,
                     const std::string& what) {
  EXPECT_EQ(actual.x, expected.x) << what;
  EXPECT_EQ(actual.y, expected.y) << what;
  EXPECT_EQ(actual.width, expected.width) << what;
  if (dropDown) {
    // A drop-down list's height in a template is that of its open list; closed, the system
    // makes it as high as its font needs, which the table's height allows for.
    EXPECT_GT(actual.height, expected.height) << what;
  } else {
    EXPECT_EQ(actual.height, expected.height) << what;
  }
}

TEST(WindowTemplate, HasTheTableSizeAndEachControlAndLabelAtItsTablePlace) {
  const std::optional<DialogTemplate> dialog = MainWindowTemplate();
  ASSERT_TRUE(dialog.has_value());
  EXPECT_EQ(dialog->rect.width, kWindowClientDu.width);
  EXPECT_EQ(dialog->rect.height, kWindowClientDu.height);

  std::size_t expectedItems = 0;
  for (const ControlSpec& entry : kControlsInTabOrder) {
    ++expectedItems;
    const TemplateItem* control = nullptr;
    for (const TemplateItem& item : dialog->items) {
      control = item.id == entry.id ? &item : control;
    }
    ASSERT_NE(control, nullptr) << entry.id;
    EXPECT_EQ(control->text, entry.text) << entry.id;
    ExpectSamePlace(control->rect, entry.rect, control->classAtom == kComboBoxClass,
                    "control " + std::to_string(entry.id));
    // Every control but the list, which stretches, fits in the least client area.
    if (entry.id != control::kRecordList) {
      EXPECT_LE(entry.rect.x + entry.rect.width, kMinimumClientDu.width) << entry.id;
      EXPECT_LE(entry.rect.y + entry.rect.height, kMinimumClientDu.height) << entry.id;
    }
    if (entry.label.empty()) {
      continue;
    }
    ++expectedItems;
    const TemplateItem* label = nullptr;
    for (const TemplateItem& item : dialog->items) {
      label = item.classAtom == kStaticClass && item.text == entry.label ? &item : label;
    }
    ASSERT_NE(label, nullptr) << entry.label;
    ExpectSamePlace(label->rect, entry.labelRect, false, std::string(entry.label));
  }
  // Nothing in the template that the table does not know.
  EXPECT_EQ(dialog->items.size(), expectedItems);
}

}  // namespace
}  // namespace pelmora::test

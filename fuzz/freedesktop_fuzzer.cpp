// The freedesktop.org writers on any input, each result parsed back: the mimeapps.list editor
// (our key in its group naming us first, every other line kept, a second edit changing nothing),
// the desktop entry (Exec and TryExec read back as the program) and the shared-mime-info package
// (glob, comment and document class read back as given).
//
// Input: [selector][bytes]; the selector's value modulo 3 picks the writer. For the package the
// bytes are split at NULs into extension, description and document class.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/desktop_exec_reader.h"
#include "shell/file_association.h"
#include "shell/freedesktop_files.h"
#include "shell/mimeapps_list.h"

namespace {

using pelmora::test::ParseExec;

// The MIME type and desktop entry name that the mimeapps.list edit must install and that the
// checks look for.
constexpr std::string_view kType = "application/x-pelmoralog";
constexpr std::string_view kEntry = "pelmoralog.desktop";

// Aborting makes the fuzzer keep the input as a crash, with the reason on stderr.
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "freedesktop_fuzzer: %s\n", what);
  std::abort();
}

// Strips spaces and tabs from both ends, so " a\t" gives "a"; text that is all blanks gives an
// empty view.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Lines as a key-file reader sees them: split at LF, a CR before the LF (or at the very end) is
// part of the line end.
std::vector<std::string_view> KeyFileLines(std::string_view text) {
  std::vector<std::string_view> lines;
  // An empty text gives no lines, and a final LF adds no empty line after it: "a\r\nb\n" gives "a"
  // and "b".
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.push_back(line);
  }
  return lines;
}

// A group header after trimming needs brackets at both ends, so "[]" gives an empty name; any
// other line gives nothing.
std::optional<std::string_view> GroupOf(std::string_view line) {
  const std::string_view trimmed = Trimmed(line);
  if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') {
    return std::nullopt;
  }
  return trimmed.substr(1, trimmed.size() - 2);
}

// The value of our key in the first [Default Applications] line that sets it; whether a line of
// `lines` is such a key line is told by `isOurKey`.
std::optional<std::string_view> DefaultOfOurType(const std::vector<std::string_view>& lines,
                                                 std::vector<bool>* isOurKey) {
  std::optional<std::string_view> found;
  bool inDefault = false;
  for (const std::string_view line : lines) {
    bool ours = false;
    if (const auto group = GroupOf(line)) {
      // Every header resets the state, so key lines count only while the latest header is exactly
      // Default Applications.
      inDefault = *group == "Default Applications";
    } else if (inDefault) {
      const std::string_view trimmed = Trimmed(line);
      const size_t equals = trimmed.find('=');
      // Comments, lines without '=' and other keys are passed over; the key is compared after
      // trimming, so " application/x-pelmoralog =x" counts.
      if (!trimmed.empty() && trimmed.front() != '#' && equals != std::string_view::npos &&
          Trimmed(trimmed.substr(0, equals)) == kType) {
        ours = true;
        // Later lines for the same key are marked as ours too, but they do not replace the first
        // value.
        if (!found) {
          found = Trimmed(trimmed.substr(equals + 1));
        }
      }
    }
    // One flag per line, in step with `lines`, so the caller can index the flags like the lines.
    if (isOurKey != nullptr) {
      isOurKey->push_back(ours);
    }
  }
  return found;
}

void CheckMimeappsList(std::string_view list) {
  const std::string edited = pelmora::WithDefaultApplication(list, kType, kEntry);
  // The edit must settle at once: editing its own output has to return it byte for byte.
  if (pelmora::WithDefaultApplication(edited, kType, kEntry) != edited) {
    Fail("a second edit of mimeapps.list changed it again");
  }
  const auto after = KeyFileLines(edited);
  const auto value = DefaultOfOurType(after, nullptr);
  // Only the first entry of the ;-separated list counts: "pelmoralog.desktop;other.desktop;"
  // passes, "other.desktop;pelmoralog.desktop" fails.
  if (!value || Trimmed(value->substr(0, value->find(';'))) != kEntry) {
    Fail("the edited list does not name us first for the type");
  }
  // Every other line of the list is still there, in its order.
  std::vector<bool> isOurKey;
  const auto before = KeyFileLines(list);
  // The value found is not needed here, only the marks of which original lines set our key.
  DefaultOfOurType(before, &isOurKey);
  // Our key's lines may be rewritten, so they are skipped. Each other line must appear in the
  // edited list after the previous match. Inserted lines are allowed, but a lost or reordered line
  // fails.
  size_t next = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    if (isOurKey[i]) {
      continue;
    }
    while (next < after.size() && after[next] != before[i]) {
      ++next;
    }
    if (next == after.size()) {
      Fail("a line of the list was lost");
    }
    ++next;
  }
}

// Accepts well-formed UTF-8 that has no DEL and no C0 control except tab, LF and CR. Overlong
// forms, surrogates and code points past U+10FFFF are refused.
bool IsValidUtf8WithoutControls(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // A stray continuation byte, or a lead byte of 0xF8 or more, gives length 0 and is refused.
    size_t length = lead < 0x80             ? 1
                    : (lead & 0xE0) == 0xC0 ? 2
                    : (lead & 0xF0) == 0xE0 ? 3
                    : (lead & 0xF8) == 0xF0 ? 4
                                            : 0;
    if (length == 0 || i + length > text.size()) {
      return false;
    }
    if (length == 1 && (lead < 0x20 || lead == 0x7F) && lead != '\t' && lead != '\n' &&
        lead != '\r') {
      return false;
    }
    // The mask keeps the lead byte's payload bits: 0x7F >> 2 = 0x1F keeps five for two bytes, then
    // 0x0F for three and 0x07 for four.
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      code = (code << 6) | (next & 0x3F);
    }
    // The smallest code point each length may carry; C0 80, which decodes to 0 in two bytes, is
    // overlong and refused.
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

// Undoes the value escapes \\, \n, \t, \r and \s; a trailing backslash or any other escape gives
// nothing.
std::optional<std::string> DesktopUnescaped(std::string_view value) {
  std::string text;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') {
      text += value[i];
      continue;
    }
    if (++i == value.size()) {
      return std::nullopt;
    }
    switch (value[i]) {
      case '\\':
        text += '\\';
        break;
      case 'n':
        text += '\n';
        break;
      case 't':
        text += '\t';
        break;
      case 'r':
        text += '\r';
        break;
      case 's':
        text += ' ';
        break;
      default:
        return std::nullopt;
    }
  }
  return text;
}

void CheckDesktopEntry(const std::string& program) {
  // An entry must be made exactly when the program is non-empty valid UTF-8 without controls other
  // than tab, LF and CR; refusing a good program fails as much as writing a bad one.
  const auto entry = pelmora::DesktopEntryText(program, true);
  const bool writable = !program.empty() && IsValidUtf8WithoutControls(program);
  if (entry.has_value() != writable) {
    Fail("a desktop entry was refused or made against the rules");
  }
  if (!entry) {
    return;
  }
  std::optional<std::string> exec;
  std::optional<std::string> tryExec;
  for (const std::string_view line : KeyFileLines(*entry)) {
    // Exec stays raw for ParseExec, while TryExec only needs its value escapes undone; every other
    // line must be empty, a group, a comment or a key.
    if (line.starts_with("Exec=")) {
      exec = std::string(line.substr(5));
    } else if (line.starts_with("TryExec=")) {
      tryExec = DesktopUnescaped(line.substr(8));
    } else if (!line.empty() && line.front() != '[' && line.front() != '#' &&
               line.find('=') == std::string_view::npos) {
      Fail("a desktop entry line is no key, group or comment");
    }
  }
  if (!tryExec || *tryExec != program) {
    Fail("TryExec does not read back as the program");
  }
  // A missing Exec line counts as unreadable.
  const auto words = exec ? ParseExec(*exec) : std::nullopt;
  if (!words) {
    Fail("the Exec line cannot be read");
  }
  // '%' starts a field code in an Exec line, so such a program is expected to run through /bin/sh,
  // with the program as $0 and the file as its argument.
  const bool throughShell = program.find('%') != std::string::npos;
  const std::vector<std::string> expected =
      throughShell ? std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\" \"$@\"", program, "%f"}
                   : std::vector<std::string>{program, "%f"};
  if (*words != expected) {
    Fail("the Exec line does not read back as the program and the file");
  }
}

// Undoes the four entities shown below; a raw <, > or " in the text, or any other & sequence,
// gives nothing.
std::optional<std::string> XmlUnescaped(std::string_view text) {
  std::string plain;
  while (!text.empty()) {
    if (text.front() == '<' || text.front() == '>' || text.front() == '"') {
      return std::nullopt;  // never raw inside text or attribute values
    }
    if (text.front() != '&') {
      plain += text.front();
      text.remove_prefix(1);
      continue;
    }
    bool known = false;
    for (const auto& [entity, character] :
         {std::pair{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}}) {
      if (text.starts_with(entity)) {
        plain += character;
        text.remove_prefix(std::string_view(entity).size());
        known = true;
        break;
      }
    }
    if (!known) {
      return std::nullopt;
    }
  }
  return plain;
}

// The text between `open` and `close`, unescaped; nothing when either is missing.
std::optional<std::string> Between(std::string_view xml, std::string_view open,
                                   std::string_view close) {
  const size_t start = xml.find(open);
  if (start == std::string_view::npos) {
    return std::nullopt;
  }
  const size_t end = xml.find(close, start + open.size());
  if (end == std::string_view::npos) {
    // An element that is opened but never closed is a fault of the writer, not a missing element.
    Fail("an element of the package is not closed");
  }
  const auto text = XmlUnescaped(xml.substr(start + open.size(), end - start - open.size()));
  if (!text) {
    Fail("a text of the package is not escaped");
  }
  return text;
}

void CheckMimePackage(std::string_view bytes) {
  std::vector<std::string> parts;
  // Always three parts: missing ones are empty, and bytes after the third NUL are ignored;
  // "log\0Logs" gives "log", "Logs" and "".
  for (size_t i = 0; i < 3; ++i) {
    const size_t nul = bytes.find('\0');
    parts.emplace_back(bytes.substr(0, nul));
    bytes.remove_prefix(nul == std::string_view::npos ? bytes.size() : nul + 1);
  }
  pelmora::FileAssociation association;
  association.extension = parts[0];
  association.description = parts[1];
  association.documentClass = parts[2];
  const auto xml = pelmora::MimePackageXml(association);
  // An association the writer refuses is not checked further.
  if (!xml) {
    return;
  }
  // A missing glob gives nothing, which differs from the expected text and fails too.
  if (Between(*xml, "<glob pattern=\"", "\"/>") != "*." + association.extension) {
    Fail("the glob does not read back as the extension");
  }
  const auto comment = Between(*xml, "<comment>", "</comment>");
  // Either the given description or the default comment passes.
  if (!comment || (*comment != association.description && *comment != "Pelmora Log Files")) {
    Fail("the comment is neither the description nor the default");
  }
  const auto documentClass = Between(*xml, "<pelmora:document-class>", "</pelmora:document-class>");
  // The document class element may be left out; when present it must match exactly.
  if (documentClass && *documentClass != association.documentClass) {
    Fail("the document class does not read back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty input has no selector byte; a single byte runs the chosen check on empty bytes.
  if (size == 0) {
    return 0;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  // Selectors 0, 3, 6 and so on edit mimeapps.list, 1, 4, 7 and so on write a desktop entry, and
  // the rest build the MIME package.
  switch (data[0] % 3) {
    case 0:
      CheckMimeappsList(bytes);
      break;
    case 1:
      CheckDesktopEntry(std::string(bytes));
      break;
    default:
      CheckMimePackage(bytes);
  }
  return 0;
}

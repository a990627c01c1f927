/*
 * Builds the text of the two per-user files a freedesktop.org desktop reads for the association: a
 * shared-mime-info package and a desktop entry. Every string taken from the association or the
 * executable path is first checked by the UTF-8 and control-character tests. The builders return
 * nothing rather than write text the format cannot hold. On the desktop side an Exec argument is
 * quoted, has % doubled and then gets the file's string escapes, so DesktopExecLine and
 * DesktopEntryText rest on DesktopExecArgument and DesktopStringEscaped in that order.
 */
#include "shell/freedesktop_files.h"

#include <cstdint>

namespace pelmora {
namespace {

// Decodes one sequence per step from its lead byte: 0xxxxxxx is one byte, 110xxxxx two, 1110xxxx
// three, 11110xxx four. Any other lead byte, including a stray continuation byte 10xxxxxx, fails.
// An empty string passes.
bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text fails instead of reading past it.
    if (i + length > text.size()) {
      return false;
    }
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      code = (code << 6) | (next & 0x3F);
    }
    // Smallest code point each length may carry, indexed by length; e.g. C0 80 decodes to 0, below
    // 0x80, so it fails.
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;  // overlong forms and surrogates are not UTF-8
    }
    i += length;
  }
  return true;
}

// Only bytes below 0x20 and DEL count, unless listed in `allowed`; bytes from 0x80 up are not
// controls here, so multibyte UTF-8 passes.
bool HasControlCharacter(std::string_view text, std::string_view allowed) {
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if ((code < 0x20 || code == 0x7F) && allowed.find(c) == std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// Text fit to stand in an XML 1.0 document.
bool IsXmlText(std::string_view text) {
  return IsValidUtf8(text) && !HasControlCharacter(text, "\t\n\r");
}

// Covers the characters that would end text or a double-quoted attribute; every other byte,
// multibyte UTF-8 included, is copied unchanged.
std::string XmlEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// The extension becomes the tail of the glob *.<extension>, so it must be non-empty and hold no
// glob or path characters. Unlike XML text in general, it may not hold tab, newline or carriage
// return either.
bool IsGlobSafe(std::string_view extension) {
  return !extension.empty() && IsXmlText(extension) && !HasControlCharacter(extension, "") &&
         extension.find_first_of("*?[]/\\") == std::string_view::npos;
}

// The string escapes of the desktop entry format. Tab, newline and carriage return have escapes;
// other control characters cannot be written into a value at all.
std::optional<std::string> DesktopStringEscaped(std::string_view text) {
  // Checked before escaping, so a value with, say, a BEL byte (0x07) is refused whole.
  if (!IsValidUtf8(text) || HasControlCharacter(text, "\t\n\r")) {
    return std::nullopt;
  }
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// An argument holding any of these is put in double quotes; one without is written bare.
constexpr std::string_view kExecReservedCharacters = " \t\n\"'\\><~|&;$*?#()`";
constexpr std::string_view kEscapedInsideQuotes = "\"`$\\";

}  // namespace

std::optional<std::string> MimePackageXml(const FileAssociation& association) {
  if (!IsGlobSafe(association.extension)) {
    return std::nullopt;
  }
  // A description that is empty or not XML text falls back to the default comment, so the package
  // is still written.
  const std::string comment = !association.description.empty() && IsXmlText(association.description)
                                  ? association.description
                                  : std::string(kDefaultTypeComment);
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  xml += "<!-- Written by PelmoraLog at every start; edits here are replaced. -->\n";
  xml += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\"\n";
  xml += std::string("           xmlns:pelmora=\"") + kDocumentClassNamespace + "\">\n";
  xml += std::string("  <mime-type type=\"") + kDesktopMimeType + "\">\n";
  xml += "    <comment>" + XmlEscaped(comment) + "</comment>\n";
  if (!association.documentClass.empty() && IsXmlText(association.documentClass)) {
    xml += "    <pelmora:document-class>" + XmlEscaped(association.documentClass) +
           "</pelmora:document-class>\n";
  }
  if (!association.iconSource.empty()) {
    xml += std::string("    <icon name=\"") + kDesktopIconName + "\"/>\n";
  }
  // Escaping still matters here: IsGlobSafe lets &, <, > and " through.
  xml += "    <glob pattern=\"*." + XmlEscaped(association.extension) + "\"/>\n";
  xml += "  </mime-type>\n";
  xml += "</mime-info>\n";
  return xml;
}

// Example: /opt/my app/run%1 holds a space, so it becomes "/opt/my app/run%%1" with the quotes. A
// $ inside would get a backslash, which DesktopStringEscaped then doubles.
std::optional<std::string> DesktopExecArgument(std::string_view argument) {
  if (argument.empty()) {
    return std::nullopt;
  }
  const bool quoted = argument.find_first_of(kExecReservedCharacters) != std::string_view::npos;
  std::string exec;
  if (quoted) {
    exec += '"';
  }
  for (const char c : argument) {
    if (quoted && kEscapedInsideQuotes.find(c) != std::string_view::npos) {
      exec += '\\';
    }
    exec += c;
    // Doubled whether quoted or not, so a literal percent in the path is not read as a field code
    // such as %f.
    if (c == '%') {
      exec += '%';
    }
  }
  if (quoted) {
    exec += '"';
  }
  // The format's string escapes wrap the quoted form, since a reader undoes them before unquoting
  // the Exec argument; this step also refuses control characters.
  return DesktopStringEscaped(exec);
}

// GLib looks for the program of an Exec line before it expands %%, and refuses the whole entry
// when it finds none: a path with a percent sign goes to the shell as an argument instead.
std::optional<std::string> DesktopExecLine(const std::string& executable) {
  const auto program = DesktopExecArgument(executable);
  if (!program) {
    return std::nullopt;
  }
  // Example: /usr/bin/viewer gives /usr/bin/viewer %f.
  if (executable.find('%') == std::string::npos) {
    return *program + " %f";
  }
  // sh takes the quoted program path as $0 and the file from %f as $1, and execs the program with
  // the file as its argument. The script text is fixed, non-empty UTF-8 without controls, so its
  // DesktopExecArgument always has a value.
  return "/bin/sh -c " + *DesktopExecArgument("exec \"$0\" \"$@\"") + " " + *program + " %f";
}

std::optional<std::string> DesktopEntryText(const std::string& executable, bool withIcon) {
  const auto exec = DesktopExecLine(executable);
  // TryExec names a file, not a command line, so it gets only the string escapes: no quoting and
  // no % doubling.
  const auto tryExec = DesktopStringEscaped(executable);
  if (!exec || !tryExec) {
    return std::nullopt;
  }
  std::string entry = "[Desktop Entry]\n";
  entry += "# Written by PelmoraLog at every start; edits here are replaced.\n";
  entry += "Type=Application\n";
  entry += std::string("Name=") + kDesktopApplicationName + "\n";
  entry += "GenericName=Log Viewer\n";
  entry += "Comment=View Pelmora mail-server activity logs\n";
  // An entry whose program has gone away is ignored instead of offering a broken "Open with".
  entry += "TryExec=" + *tryExec + "\n";
  entry += "Exec=" + *exec + "\n";
  entry += std::string("MimeType=") + kDesktopMimeType + ";\n";
  // Icon is named only when the icons are installed, so the entry never points at a theme icon
  // that was never written.
  if (withIcon) {
    entry += std::string("Icon=") + kDesktopIconName + "\n";
  }
  entry += "Terminal=false\n";
  entry += "Categories=Network;Email;\n";
  return entry;
}

}  // namespace pelmora

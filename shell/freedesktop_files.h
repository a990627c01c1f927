#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/file_association.h"

namespace pelmora {

// Names under which the association appears on a freedesktop.org desktop. The system-wide
// installation uses the same ones, so the per-user files replace it rather than competing.
inline constexpr char kDesktopMimeType[] = "application/x-pelmoralog";
inline constexpr char kMimePackageFileName[] = "pelmoralog.xml";
inline constexpr char kDesktopFileName[] = "pelmoralog.desktop";
inline constexpr char kDesktopIconName[] = "pelmoralog";
inline constexpr char kDesktopApplicationName[] = "PelmoraLog";
// The type's name shown by file managers while the document class has no description.
inline constexpr char kDefaultTypeComment[] = "Pelmora Log Files";
// shared-mime-info keeps elements of other namespaces and copies them into the compiled type;
// the document class name travels in one of ours.
inline constexpr char kDocumentClassNamespace[] = "urn:pelmoralog:file-type";

// The shared-mime-info package for the association: the type, its comment, the document class,
// the icon (when the association has one) and the case-insensitive glob *.<extension>. Nothing
// when the extension cannot be a glob (empty, glob or path characters, not UTF-8 text).
std::optional<std::string> MimePackageXml(const FileAssociation& association);

// `argument` as it must stand in the Exec key of a desktop entry file: quoted when it holds a
// reserved character (with ", `, $ and \ escaped inside the quotes), % doubled, and then the
// string escapes of the file format applied (\\, \n, \t, \r). Nothing when it cannot be written
// there at all (not UTF-8, or a control character without an escape).
std::optional<std::string> DesktopExecArgument(std::string_view argument);

// The Exec value of the desktop entry: the program and the file's field code %f. A program path
// with a percent sign is handed to /bin/sh as an argument instead, since desktops look up the
// program of an Exec line before they expand %%. Nothing when the path cannot be written there.
std::optional<std::string> DesktopExecLine(const std::string& executable);

// The desktop entry that opens files of the type with `executable`. Nothing when the path cannot
// be written into a desktop entry.
std::optional<std::string> DesktopEntryText(const std::string& executable, bool withIcon);

}  // namespace pelmora

/*
 * Reads a file association back out of the classes-root entries in the order they were written.
 * The first extension key names the document class, and the class key's default value gives the
 * description. The open command and icon come from the class's subkeys, falling back to the
 * extension's.
 */
#include "shell/file_association.h"

#include <algorithm>
#include <cctype>

namespace pelmora {
namespace {

bool SameKeyName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The default value last written to key, if any.
std::optional<std::string> DefaultValueOf(const std::vector<ClassesRootEntry>& entries,
                                          const std::string& key) {
  std::optional<std::string> value;
  for (const ClassesRootEntry& entry : entries) {
    // Only default values count, which are the ones with an empty valueName; scanning to the end
    // rather than stopping at the first match lets the last write win.
    if (entry.valueName.empty() && SameKeyName(entry.subKey, key)) {
      value = entry.text;
    }
  }
  return value;
}

std::string ClassOrExtensionValue(const std::vector<ClassesRootEntry>& entries,
                                  const FileAssociation& association, const std::string& subKey) {
  if (!association.documentClass.empty()) {
    if (auto value = DefaultValueOf(entries, association.documentClass + subKey)) {
      return *value;
    }
  }
  // A class without that subkey, or no class at all, falls back to the extension's key; when
  // neither has it, the result is empty text.
  return DefaultValueOf(entries, "." + association.extension + subKey).value_or(std::string());
}

}  // namespace

std::optional<FileAssociation> AssociationFromEntries(
    const std::vector<ClassesRootEntry>& entries) {
  // A lone dot, or a dotted key with a backslash such as ".pmlog\shell\open\command", is not an
  // extension key.
  const auto extensionKey = std::find_if(entries.begin(), entries.end(), [](const auto& entry) {
    return entry.subKey.size() > 1 && entry.subKey.front() == '.' &&
           entry.subKey.find('\\') == std::string::npos;
  });
  if (extensionKey == entries.end()) {
    return std::nullopt;
  }
  FileAssociation association;
  association.extension = extensionKey->subKey.substr(1);
  association.documentClass = DefaultValueOf(entries, extensionKey->subKey).value_or(std::string());
  if (!association.documentClass.empty()) {
    association.description =
        DefaultValueOf(entries, association.documentClass).value_or(std::string());
  }
  association.openCommand = ClassOrExtensionValue(entries, association, "\\shell\\open\\command");
  association.iconSource = ClassOrExtensionValue(entries, association, "\\DefaultIcon");
  return association;
}

}  // namespace pelmora

/*
 * Holds the texts of one file-type association and writes them as classes-root entries through an
 * owned FileTypeWriter. The setters turn a null text into empty text. RegisterAll runs the
 * extension step, the class step and two steps that write nothing, then commits, so every text
 * must be set before it is called. Each step skips its key when its name is empty, and skips the
 * command and icon subkeys when those texts are empty.
 */
#include "shell/file_type_access.h"

#include "shell/last_error.h"

namespace pelmora {
namespace {

std::string TextOrEmpty(const char* text) {
  return text != nullptr ? std::string(text) : std::string();
}

constexpr char kOpenCommandKey[] = "\\shell\\open\\command";
constexpr char kDefaultIconKey[] = "\\DefaultIcon";
// The empty value name addresses a key's default value.
constexpr char kDefaultValue[] = "";

}  // namespace

void CGCFileTypeAccess::SetExtension(const char* text) {
  m_extension = TextOrEmpty(text);
}

void CGCFileTypeAccess::SetDocumentClass(const char* text) {
  m_documentClass = TextOrEmpty(text);
}

void CGCFileTypeAccess::SetDocumentDescription(const char* text) {
  m_documentDescription = TextOrEmpty(text);
}

void CGCFileTypeAccess::SetOpenCommand(const char* text) {
  m_openCommand = TextOrEmpty(text);
}

void CGCFileTypeAccess::SetIconSource(const char* text) {
  m_iconSource = TextOrEmpty(text);
}

// Only the texts are emptied; entries already written stay in the writer.
void CGCFileTypeAccess::ClearAll() {
  m_extension.clear();
  m_documentClass.clear();
  m_documentDescription.clear();
  m_openCommand.clear();
  m_iconSource.clear();
}

bool CGCFileTypeAccess::RegisterAll() {
  // This order fixes the order of the entries, and the POSIX commit takes the first extension key
  // among them; the step results are dropped.
  RegisterExtensionKey();
  RegisterDocumentKey();
  RegisterExtra1();
  RegisterExtra2();
  m_classesRoot.Commit();
  return true;
}

bool CGCFileTypeAccess::RegisterExtensionKey() {
  if (m_extension.empty()) {
    return true;
  }
  const std::string key = "." + m_extension;
  // Written even when the document class is empty, which gives the extension an empty default
  // value.
  SetRegistryString(ClassesRoot(), key.c_str(), kDefaultValue, m_documentClass.c_str());
  if (!m_openCommand.empty()) {
    SetRegistryString(ClassesRoot(), (key + kOpenCommandKey).c_str(), kDefaultValue,
                      m_openCommand.c_str());
  }
  if (!m_iconSource.empty()) {
    SetRegistryString(ClassesRoot(), (key + kDefaultIconKey).c_str(), kDefaultValue,
                      m_iconSource.c_str());
  }
  return true;
}

// The icon comes before the command here, unlike the extension's key; kept so that the entries
// arrive in the same order on every platform.
bool CGCFileTypeAccess::RegisterDocumentKey() {
  if (m_documentClass.empty()) {
    return true;
  }
  SetRegistryString(ClassesRoot(), m_documentClass.c_str(), kDefaultValue,
                    m_documentDescription.c_str());
  if (!m_iconSource.empty()) {
    SetRegistryString(ClassesRoot(), (m_documentClass + kDefaultIconKey).c_str(), kDefaultValue,
                      m_iconSource.c_str());
  }
  if (!m_openCommand.empty()) {
    SetRegistryString(ClassesRoot(), (m_documentClass + kOpenCommandKey).c_str(), kDefaultValue,
                      m_openCommand.c_str());
  }
  return true;
}

bool CGCFileTypeAccess::RegisterExtra1() {
  return true;
}

bool CGCFileTypeAccess::RegisterExtra2() {
  return true;
}

bool CGCFileTypeAccess::SetRegistryString(FileTypeWriter* root, const char* subKey,
                                          const char* valueName, const char* text) {
  // Checked before the writer is reached, so a refused call records no entry.
  if (root == nullptr || subKey == nullptr || *subKey == '\0' || valueName == nullptr ||
      text == nullptr) {
    SetLastErrorCode(kErrorInvalidArgument);
    return false;
  }
  return root->SetString(subKey, valueName, text);
}

}  // namespace pelmora

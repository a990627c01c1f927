#pragma once

#include <string>
#include <vector>

#include "shell/file_type_writer.h"

namespace pelmora {

// Associates a file extension with a document class, an open command and an icon below the
// classes root. Fill the texts, then call RegisterAll. Nothing here ever removes an entry.
class CGCFileTypeAccess {
 public:
  CGCFileTypeAccess() = default;
  virtual ~CGCFileTypeAccess() = default;
  CGCFileTypeAccess(const CGCFileTypeAccess&) = delete;
  CGCFileTypeAccess& operator=(const CGCFileTypeAccess&) = delete;

  // Each copies its text into one field; a null text gives the empty text.
  void SetExtension(const char* text);
  void SetDocumentClass(const char* text);
  void SetDocumentDescription(const char* text);
  void SetOpenCommand(const char* text);
  void SetIconSource(const char* text);

  virtual void ClearAll();
  // Runs the four steps in order, then commits what they wrote. Always true: the steps do not
  // pass on the results of their writes.
  virtual bool RegisterAll();
  virtual bool RegisterExtensionKey();
  virtual bool RegisterDocumentKey();
  virtual bool RegisterExtra1();
  virtual bool RegisterExtra2();

  // Writes text as valueName of subKey below root, creating missing keys. A null root, a null or
  // empty subKey, a null valueName or a null text sets the last error to kErrorInvalidArgument
  // and returns false without writing anything.
  bool SetRegistryString(FileTypeWriter* root, const char* subKey, const char* valueName,
                         const char* text);

  // The classes root the steps write to, and what they wrote there so far.
  FileTypeWriter* ClassesRoot() { return &m_classesRoot; }
  const std::vector<ClassesRootEntry>& WrittenEntries() const { return m_classesRoot.Entries(); }

  const std::string& Extension() const { return m_extension; }
  const std::string& DocumentClass() const { return m_documentClass; }
  const std::string& DocumentDescription() const { return m_documentDescription; }
  const std::string& OpenCommand() const { return m_openCommand; }
  const std::string& IconSource() const { return m_iconSource; }

 protected:
  std::string m_extension;            // without its dot
  std::string m_documentClass;        // name of the document class key
  std::string m_documentDescription;  // default value of the document class key
  std::string m_openCommand;          // the shell's open command line
  std::string m_iconSource;           // module path, a comma and an icon index

 private:
  FileTypeWriter m_classesRoot;
};

}  // namespace pelmora

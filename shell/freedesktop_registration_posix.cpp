/*
 * Writes the per-user freedesktop.org association files and refreshes the desktop's caches only
 * after a write, or when their output is missing. ApplyFreedesktopAssociation needs the data
 * folder and the MIME package first, and writes nothing without them. Icon and package failures
 * are collected without stopping. The desktop entry and the default-application line need the open
 * command to name an executable. The default is set only after the entry was written, so
 * mimeapps.list is not pointed at an entry that failed.
 */
#include <sys/stat.h>

#include <string_view>

#include "shell/atomic_file.h"
#include "shell/embedded_icons.h"
#include "shell/freedesktop_files.h"
#include "shell/freedesktop_registration.h"
#include "shell/helper_program.h"
#include "shell/mimeapps_list.h"
#include "shell/open_command.h"
#include "shell/xdg_dirs.h"

namespace pelmora {
namespace {

// Read, edit and replace rounds tried while another program keeps changing mimeapps.list between
// read and rename.
constexpr int kMimeappsListAttempts = 5;

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// A helper that is not found, or that fails, changes nothing about the caller's result; only the
// written files decide success.
void RunIfInstalled(const std::string& program, const std::vector<std::string>& arguments) {
  if (const auto path = FindProgram(program)) {
    RunQuietly(*path, arguments);
  }
}

bool InstallIcons(const std::string& dataHome) {
  const std::string theme = dataHome + "/icons/hicolor";
  bool allWell = true;
  bool changed = false;
  // A failed icon clears allWell, but the loop goes on so the other sizes are still written.
  for (const EmbeddedIcon& icon : ApplicationIcons()) {
    const std::string_view bytes(reinterpret_cast<const char*>(icon.bytes), icon.size);
    const FileUpdate update = UpdateFile(theme + "/" + icon.themePath, bytes);
    allWell = allWell && update != FileUpdate::kFailed;
    changed = changed || update == FileUpdate::kWritten;
  }
  // The theme folder has no cache unless the user made one; a stale one would hide new icons.
  if (changed && Exists(theme + "/icon-theme.cache")) {
    RunIfInstalled("gtk-update-icon-cache", {"--force", "--ignore-theme-index", "--quiet", theme});
  }
  return allWell;
}

bool InstallMimePackage(const std::string& dataHome, const std::string& package) {
  const std::string mimeFolder = dataHome + "/mime";
  const FileUpdate update = UpdateFile(mimeFolder + "/packages/" + kMimePackageFileName, package);
  const bool compiled = Exists(mimeFolder + "/" + kDesktopMimeType + ".xml");
  // An unchanged package still triggers a rebuild when the compiled type file is missing; a failed
  // write runs nothing.
  if (update == FileUpdate::kWritten || (update == FileUpdate::kUnchanged && !compiled)) {
    RunIfInstalled("update-mime-database", {mimeFolder});
  }
  return update != FileUpdate::kFailed;
}

bool InstallDesktopEntry(const std::string& dataHome, const std::string& entry) {
  const std::string applications = dataHome + "/applications";
  const FileUpdate update = UpdateFile(applications + "/" + kDesktopFileName, entry);
  const bool cached = Exists(applications + "/mimeinfo.cache");
  // mimeinfo.cache is the database's output; when it is missing, it is rebuilt even if the entry
  // did not change.
  if (update == FileUpdate::kWritten || (update == FileUpdate::kUnchanged && !cached)) {
    RunIfInstalled("update-desktop-database", {"--quiet", applications});
  }
  return update != FileUpdate::kFailed;
}

// Only the one line changes; a list that cannot be read is left alone rather than replaced. When
// another program edits the list between our read and our rename, its edit is kept and ours is
// made again on top of it.
bool SetDefaultApplication(const std::string& configHome) {
  const std::string path = configHome + "/mimeapps.list";
  RemoveStaleTemporaries(path);
  for (int attempt = 0; attempt < kMimeappsListAttempts; ++attempt) {
    const auto existing = ReadFileContent(path);
    if (!existing) {
      return false;
    }
    const std::string edited =
        WithDefaultApplication(existing->text, kDesktopMimeType, kDesktopFileName);
    // A missing file always goes on to ReplaceFile.
    if (existing->exists && edited == existing->text) {
      return true;
    }
    const FileUpdate update = ReplaceFile(path, *existing, edited);
    // Only kChangedMeanwhile retries, re-reading so the other program's edit becomes the new base.
    if (update != FileUpdate::kChangedMeanwhile) {
      return update != FileUpdate::kFailed;
    }
  }
  return false;  // another program keeps changing it: better our line missing than its edit lost
}

}  // namespace

bool ApplyFreedesktopAssociation(const FileAssociation& association) {
  const auto dataHome = XdgDataHome();
  const auto package = MimePackageXml(association);
  if (!dataHome || !package) {
    return false;
  }
  const bool withIcon = !association.iconSource.empty();
  bool allWell = true;
  if (withIcon) {
    // The call comes before allWell in the && so an earlier failure never skips it.
    allWell = InstallIcons(*dataHome) && allWell;
  }
  allWell = InstallMimePackage(*dataHome, *package) && allWell;

  const auto executable = ExecutableOfOpenCommand(association.openCommand);
  if (!executable) {
    // An empty open command asks for no program, so only icons and package count; a non-empty one
    // naming no executable fails.
    return allWell && association.openCommand.empty();
  }
  const auto entry = DesktopEntryText(*executable, withIcon);
  // A failed entry stops here, leaving mimeapps.list untouched.
  if (!entry || !InstallDesktopEntry(*dataHome, *entry)) {
    return false;
  }
  const auto configHome = XdgConfigHome();
  // configHome is checked first; the default's result is then combined with the earlier icon and
  // package outcome.
  return configHome && SetDefaultApplication(*configHome) && allWell;
}

}  // namespace pelmora

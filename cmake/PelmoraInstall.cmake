# A normal Linux installation under the prefix and the Debian package built from it; on Windows
# one folder under Program Files and the installer built from it (cmake/PelmoraWindowsInstaller.cmake).
if(WIN32)
  include(cmake/PelmoraWindowsInstaller.cmake)
  return()
endif()
include(GNUInstallDirs)

foreach(program IN ITEMS pelmoralog pmlog)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

install(FILES docs/man/pmlog.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET pelmoralog)
  install(FILES docs/man/pelmoralog.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES docs/help/index.html DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pelmoralog)
  # The system-wide association; the per-user one written at start-up uses the same MIME type and
  # desktop-file name, so the two agree instead of competing. The entry names the program without
  # its folder: the package installs under another prefix than the build was configured with.
  configure_file(res/pelmoralog.desktop.in "${PROJECT_BINARY_DIR}/pelmoralog.desktop" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/pelmoralog.desktop"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES res/pelmoralog-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
          RENAME pelmoralog.xml)
  install(DIRECTORY res/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
          FILES_MATCHING PATTERN "*.png")
  install(FILES res/pelmoralog.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

set(CPACK_PACKAGE_NAME pelmoralog)
set(CPACK_PACKAGE_VENDOR "PelmoraLog developers")
set(CPACK_PACKAGE_CONTACT "PelmoraLog developers <pelmoralog@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Viewer for binary mail-server activity logs (.pmlog)")
set(CPACK_PACKAGE_DESCRIPTION
    "PelmoraLog shows a Pelmora mail-server activity log of any size as a list, flags the records
that match a search, steps through the flagged ones and copies rows as comma-separated text.
pmlog prints and searches the same logs from the command line.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Debian 12's Qt 6 (the xcb platform plugin comes with libqt6gui6) and SQLite runtime packages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), libsqlite3-0 (>= 3.40), libstdc++6 (>= 12), libc6 (>= 2.36)")
# The per-user registration at start-up compiles the MIME database and the desktop entries'
# cache with these when they are there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, xdg-utils")
# No maintainer scripts: Debian's shared-mime-info, desktop-file-utils and icon-cache packages
# refresh their caches through dpkg file triggers on the folders this package installs into.
set(CPACK_GENERATOR DEB)
include(CPack)

# The Windows installer, pelmoralog-<version>-win64.exe (cpack -G NSIS, with Debian's nsis):
# both programs in PelmoraLog\bin under Program Files, Start-menu entries for the viewer and its
# user guide, the .pmlog association made by the viewer's own "/r", and an uninstaller that
# removes all of that again.
foreach(program IN ITEMS pelmoralog pmlog)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION bin)
  endif()
endforeach()
# The readme of the Windows build (the README.md of the sources describes building on Linux).
install(FILES docs/README-windows.txt DESTINATION . RENAME README.txt)
# Where F1 looks for the user guide, as on Linux: share\doc\pelmoralog beside bin.
install(FILES docs/help/index.html DESTINATION share/doc/pelmoralog)

set(CPACK_GENERATOR NSIS)
# The installer script texts below are NSIS as written, quotes and backslashes included.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME pelmoralog)
set(CPACK_PACKAGE_VENDOR "Pelmora Technology")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Viewer for binary mail-server activity logs (.pmlog)")
set(CPACK_PACKAGE_FILE_NAME "pelmoralog-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY PelmoraLog)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY PelmoraLog)
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_PACKAGE_NAME PelmoraLog)
set(CPACK_NSIS_DISPLAY_NAME PelmoraLog)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# The 64-bit installer stub: the programs are 64-bit, and so is the Program Files it installs to.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_PACKAGE_EXECUTABLES pelmoralog PelmoraLog)
set(CPACK_NSIS_MENU_LINKS "share\\doc\\pelmoralog\\index.html" "PelmoraLog User Guide")
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\pelmoralog.exe)
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/res/win32/pelmoralog.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/res/win32/pelmoralog.ico")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)

# The association is the program's own: "/r" writes exactly what each start of it rewrites.
# The uninstaller removes the document class, the extension only while it still names that class
# (another program may have taken it since), the settings the viewer kept for the user who
# uninstalls, and the installation's own key with the vendor's key once nothing else is in it
# (CPack's template removes the installation's key only after these commands, and never the
# vendor's).
# CPack's template writes NoModify and NoRepair as text; the list of installed programs reads
# them as numbers.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [=[
  ExecWait '"$INSTDIR\bin\pelmoralog.exe" /r'
  WriteRegDWORD SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\PelmoraLog" "NoModify" 1
  WriteRegDWORD SHCTX "Software\Microsoft\Windows\CurrentVersion\Uninstall\PelmoraLog" "NoRepair" 1
]=])
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS [=[
  ReadRegStr $0 HKCR ".pmlog" ""
  StrCmp $0 "PelmoraLog.Document" 0 +2
    DeleteRegKey HKCR ".pmlog"
  DeleteRegKey HKCR "PelmoraLog.Document"
  DeleteRegKey HKCU "Software\Pelmora Technology\PelmoraLog"
  DeleteRegKey /ifempty HKCU "Software\Pelmora Technology"
  DeleteRegKey SHCTX "Software\Pelmora Technology\PelmoraLog"
  DeleteRegKey /ifempty SHCTX "Software\Pelmora Technology"
]=])
include(CPack)

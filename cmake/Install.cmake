# cmake --install: the layout of a Linux installation under CMAKE_INSTALL_PREFIX (/usr for
# the package, ~/.local for a user's own install):
#   bin/quillane, bin/qlntool
#   share/quillane/               the layout table QLNML.LLO and the help file QLN.HLP
#   share/applications, share/icons/hicolor, share/mime/packages   the desktop's files
#   share/man/man1, share/bash-completion/completions, share/doc/quillane
# A program in <prefix>/bin beside <prefix>/share/quillane runs as an installation
# (src/platform/ProgramMode.h): preferences under $XDG_CONFIG_HOME/quillane.
include(GNUInstallDirs)

# Installing (and cpack) takes what is built and builds nothing: the package needs the
# program, qlntool and their files, not every test and benchmark.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(QUILLANE_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/data/desktop)
set(QUILLANE_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(QUILLANE_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/quillane)
set(QUILLANE_DOC_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/doc/quillane)
# Debian wants 0755 folders whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS quillane qlntool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The data files are generated into the build's program folder.
install(FILES ${QUILLANE_BIN_DIR}/QLNML.LLO ${QUILLANE_BIN_DIR}/QLN.HLP
        DESTINATION ${QUILLANE_DATA_INSTALL_DIR})

# The desktop: entry, page file type, icons (scalable, and rendered at the theme's sizes).
install(FILES ${QUILLANE_DESKTOP_DIR}/quillane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUILLANE_DESKTOP_DIR}/quillane-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME quillane.xml)
install(FILES ${QUILLANE_DESKTOP_DIR}/quillane.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${QUILLANE_DESKTOP_DIR}/application-x-quillane-page.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
install(DIRECTORY ${QUILLANE_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# Manual pages (compressed, as Debian has them), bash completion, copyright and changelog.
install(FILES ${QUILLANE_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QUILLANE_PACKAGING_DIR}/completion/qlntool
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${QUILLANE_PACKAGING_DIR}/debian/copyright ${QUILLANE_CHANGELOG}
        DESTINATION ${QUILLANE_DOC_INSTALL_DIR})

# Refresh the desktop's caches when installing for real (not into a staging DESTDIR; the
# package leaves that to dpkg's triggers).
install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    find_program(update_mime update-mime-database)
    if(update_mime)
      execute_process(COMMAND \${update_mime} \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/mime\")
    endif()
    find_program(update_desktop update-desktop-database)
    if(update_desktop)
      execute_process(COMMAND \${update_desktop} \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
    endif()
    find_program(update_icons gtk-update-icon-cache)
    if(update_icons)
      execute_process(COMMAND \${update_icons} -q -t \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor\")
    endif()
  endif()
")

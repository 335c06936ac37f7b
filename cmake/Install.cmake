# cmake --install: the program, its data files and its help in one program folder
# (<prefix>/lib/quillane), a launcher link in <prefix>/bin, and the desktop entry, the
# icons and the label page file type where desktops look for them.
#
# The program keeps its preferences file beside itself, so the program folder must be
# writable by its user: install into a prefix the user owns (for example ~/.local).
include(GNUInstallDirs)

set(QUILLANE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/quillane)
set(QUILLANE_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/data/desktop)

install(TARGETS quillane RUNTIME DESTINATION ${QUILLANE_INSTALL_DIR})
# The data files are generated into the build's program folder.
install(FILES ${QUILLANE_BIN_DIR}/QLN.HLP DESTINATION ${QUILLANE_INSTALL_DIR})
install(FILES ${QUILLANE_BIN_DIR}/QLNML.LLO DESTINATION ${QUILLANE_INSTALL_DIR} OPTIONAL)
# The program carries gLabels' template database (MIT): its notice goes with it.
install(FILES ${CMAKE_SOURCE_DIR}/THIRD_PARTY_NOTICES.md DESTINATION ${QUILLANE_INSTALL_DIR})

install(CODE "
  set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/quillane\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK \"../${QUILLANE_INSTALL_DIR}/quillane\" \"\${link}\" SYMBOLIC)
  message(STATUS \"Installing: \${link}\")
")

install(FILES ${QUILLANE_DESKTOP_DIR}/quillane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUILLANE_DESKTOP_DIR}/quillane.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${QUILLANE_DESKTOP_DIR}/application-x-quillane-label-page.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
install(FILES ${QUILLANE_DESKTOP_DIR}/quillane-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME quillane.xml)

# Refresh the desktop's caches when installing for real (not into a staging DESTDIR).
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

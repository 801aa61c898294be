# Installs Lindrel as a desktop program: the binary, its application-menu entry, its icon in the
# hicolor theme and its AppStream metainfo, all named after the application id.
include(GNUInstallDirs)

# Also the desktop file name given to QGuiApplication::setDesktopFileName().
set(LINDREL_APP_ID example.korvex.Lindrel)
set(_lindrel_resources ${CMAKE_CURRENT_LIST_DIR}/resources)

install(TARGETS lindrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_lindrel_resources}/${LINDREL_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_lindrel_resources}/${LINDREL_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_lindrel_resources}/lindrel.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${LINDREL_APP_ID}.svg)
foreach(size 32 64)
    install(FILES ${_lindrel_resources}/lindrel-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${LINDREL_APP_ID}.png)
endforeach()

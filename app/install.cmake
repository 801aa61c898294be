# Installs Lindrel as a desktop program: the program and its window module, its application-menu
# entry, its icon in the hicolor theme and its AppStream metainfo, all named after the
# application id.
set(_lindrel_resources ${CMAKE_CURRENT_LIST_DIR}/resources)

install(TARGETS lindrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS lindrel_window LIBRARY DESTINATION ${LINDREL_WINDOW_MODULE_DIR})
# The menu entry and the metainfo are made from templates, so that the version they carry is the
# one of project(); the tests validate these generated files.
set(LINDREL_MENU_ENTRY ${CMAKE_CURRENT_BINARY_DIR}/generated/app/${LINDREL_APP_ID}.desktop)
set(LINDREL_METAINFO ${CMAKE_CURRENT_BINARY_DIR}/generated/app/${LINDREL_APP_ID}.metainfo.xml)
configure_file(${_lindrel_resources}/${LINDREL_APP_ID}.desktop ${LINDREL_MENU_ENTRY} @ONLY)
configure_file(${_lindrel_resources}/${LINDREL_APP_ID}.metainfo.xml.in ${LINDREL_METAINFO} @ONLY)
install(FILES ${LINDREL_MENU_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LINDREL_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_lindrel_resources}/lindrel.svg
    DESTINATION ${LINDREL_ICON_DIR}
    RENAME ${LINDREL_APP_ID}.svg)
foreach(size 32 64)
    install(FILES ${_lindrel_resources}/lindrel-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${LINDREL_APP_ID}.png)
endforeach()

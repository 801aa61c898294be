# The Debian package: cmake --build build/default --target package, or cpack -G DEB in the build
# folder, gives lindrel_<version>_<arch>.deb with prefix /usr. Included after the install rules.

set(_lindrel_web_url ${LINDREL_MAKER_WEB_URL})
set(_lindrel_maintainer "${LINDREL_MAKER} <${LINDREL_MAKER_EMAIL}>")

# The release date, from the metainfo template, for the Debian changelog.
file(STRINGS ${PROJECT_SOURCE_DIR}/app/resources/${LINDREL_APP_ID}.metainfo.xml.in
    _lindrel_release REGEX "<release ")
string(REGEX REPLACE ".*date=\"([0-9-]+)\".*" "\\1" _lindrel_release_date "${_lindrel_release}")
execute_process(COMMAND date -u -R -d "${_lindrel_release_date}"
    OUTPUT_VARIABLE _lindrel_release_time OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# Every Debian package carries its copyright and its changelog, the latter compressed with
# gzip -9n (no time stamp, so the package is the same from one build to the next).
set(_lindrel_doc ${CMAKE_CURRENT_BINARY_DIR}/generated/doc)
file(WRITE ${_lindrel_doc}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Lindrel
Upstream-Contact: ${_lindrel_maintainer}
Source: ${_lindrel_web_url}

Files: *
Copyright: 2004-2026 ${LINDREL_MAKER}
License: Freeware
 Lindrel is freeware: the program is free of charge. All other rights are
 reserved by ${LINDREL_MAKER}.
")
# A package with a version of its own (no Debian revision) is native: its changelog is
# changelog.gz, not changelog.Debian.gz.
file(WRITE ${_lindrel_doc}/changelog
"lindrel (${PROJECT_VERSION}) stable; urgency=medium

  * Release ${PROJECT_VERSION}.

 -- ${_lindrel_maintainer}  ${_lindrel_release_time}
")
execute_process(COMMAND gzip -9nf ${_lindrel_doc}/changelog COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${_lindrel_doc}/copyright ${_lindrel_doc}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lindrel)
# The manual page, made from the program's own --help and --version by help2man, so that it says
# what the program says.
find_program(LINDREL_HELP2MAN help2man REQUIRED)
execute_process(COMMAND date -u -d "${_lindrel_release_date}" +%s
    OUTPUT_VARIABLE _lindrel_release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
add_custom_command(OUTPUT ${_lindrel_doc}/lindrel.1.gz
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${_lindrel_release_epoch}
        ${LINDREL_HELP2MAN} --no-info --section 1
        --name "recode Russian TV listings from code page 866 to 1251"
        --output ${_lindrel_doc}/lindrel.1 $<TARGET_FILE:lindrel>
    COMMAND gzip -9nf ${_lindrel_doc}/lindrel.1
    DEPENDS lindrel
    COMMENT "Making the manual page from lindrel --help"
    VERBATIM)
add_custom_target(lindrel_manual ALL DEPENDS ${_lindrel_doc}/lindrel.1.gz)
install(FILES ${_lindrel_doc}/lindrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lindrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${LINDREL_MAKER})
set(CPACK_PACKAGE_CONTACT ${_lindrel_maintainer})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "recoder of Russian TV listings from code page 866 to 1251")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Lindrel is a small desktop utility for people who lay out newspapers. TV
listings arrive as text files in the DOS Cyrillic code page 866, usually
packed in a RAR or ZIP archive; Lindrel extracts them and recodes them in
place to the Windows code page 1251 with CR LF line breaks. It has a Russian
interface, and a command line (--recode, --extract-and-convert) for scripts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${_lindrel_maintainer})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${_lindrel_web_url})
# Depends worked out from the program and the window module by dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the windows are laid out for (app/WindowFonts.h); dpkg-shlibdeps adds the libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-paratype")
# Qt's own texts (the file dialogs and their buttons) are Russian only with Qt's translations;
# DejaVu Sans Condensed stands in where the faces above are missing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-extra")
# CPack adds ldconfig calls for the window module, which needs none (see the script).
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DropLdconfigScripts.cmake)
include(CPack)

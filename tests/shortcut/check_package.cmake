# Builds the Debian package of the build into OUT_DIR and checks it: the files in place, the
# dependencies worked out, the project's version, and no error or warning from lintian.
# Run with -D BUILD_DIR=... -D OUT_DIR=... -D CONFIG=... -D VERSION=... -D APP_ID=...
# -D WINDOW_MODULE=...

function(fail)
    string(JOIN "" message ${ARGV})
    message(FATAL_ERROR "${message}")
endfunction()

foreach(tool dpkg-deb dpkg-shlibdeps lintian)
    find_program(found_${tool} ${tool})
    if(NOT found_${tool})
        fail("${tool} is missing: run scripts/install-deps.sh")
    endif()
endforeach()

file(REMOVE_RECURSE "${OUT_DIR}")
get_filename_component(cmake_bin "${CMAKE_COMMAND}" DIRECTORY)
set(config_args)
if(CONFIG)
    set(config_args -C "${CONFIG}")
endif()
execute_process(
    COMMAND "${cmake_bin}/cpack" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${OUT_DIR}" ${config_args}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    fail("cpack -G DEB failed:\n${output}")
endif()

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
set(deb "${OUT_DIR}/lindrel_${VERSION}_${arch}.deb")
if(NOT EXISTS "${deb}")
    file(GLOB made "${OUT_DIR}/*.deb")
    fail("no ${deb}; cpack made: ${made}")
endif()

function(field name out)
    execute_process(COMMAND dpkg-deb -f "${deb}" ${name}
        OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        fail("dpkg-deb -f ${name} failed")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

field(Package package)
field(Version version)
field(Architecture architecture)
field(Section section)
field(Depends depends)
field(Recommends recommends)
field(Maintainer maintainer)
field(Homepage homepage)
field(Description description)
if(NOT package STREQUAL "lindrel" OR NOT version STREQUAL "${VERSION}" OR NOT architecture STREQUAL "${arch}")
    fail("the package is ${package} ${version} ${architecture}, not lindrel ${VERSION} ${arch}")
endif()
if(NOT section STREQUAL "utils")
    fail("section ${section}, not utils")
endif()
if(NOT maintainer MATCHES "^.+ <.+@.+>$" OR NOT homepage MATCHES "^https?://")
    fail("maintainer '${maintainer}' or homepage '${homepage}' missing")
endif()
if(NOT description MATCHES "\n ")
    fail("the description has no long part: ${description}")
endif()
# Worked out by dpkg-shlibdeps from the program (Qt Core) and the window module (Qt Widgets).
foreach(library libc6 libqt6core6 libqt6widgets6 libarchive13)
    if(NOT depends MATCHES "(^|, )${library}[ ,(]|(^|, )${library}$")
        fail("Depends does not name ${library}: ${depends}")
    endif()
endforeach()

# The windows' faces come with the program: without them the texts are cut.
foreach(font fonts-liberation2 fonts-paratype)
    if(NOT depends MATCHES "(^|, )${font}($|[ ,])")
        fail("Depends does not name ${font}: ${depends}")
    endif()
endforeach()

# The file dialogs speak Russian only with Qt's own translations.
if(NOT recommends MATCHES "(^|, )qt6-translations-l10n($|[ ,])")
    fail("Recommends does not name qt6-translations-l10n: ${recommends}")
endif()

# The window module is loaded by its path: no maintainer script runs ldconfig for it.
execute_process(COMMAND dpkg-deb --ctrl-tarfile "${deb}" COMMAND tar -t
    OUTPUT_VARIABLE control RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    fail("dpkg-deb --ctrl-tarfile failed")
endif()
if(control MATCHES "(postinst|postrm|preinst|prerm|triggers)\n")
    fail("the package has maintainer scripts or triggers:\n${control}")
endif()

execute_process(COMMAND dpkg-deb -c "${deb}" OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    fail("dpkg-deb -c failed")
endif()
set(icons usr/share/icons/hicolor)
foreach(file IN ITEMS usr/bin/lindrel usr/${WINDOW_MODULE}
        usr/share/applications/${APP_ID}.desktop usr/share/metainfo/${APP_ID}.metainfo.xml
        ${icons}/scalable/apps/${APP_ID}.svg ${icons}/32x32/apps/${APP_ID}.png
        ${icons}/64x64/apps/${APP_ID}.png
        usr/share/doc/lindrel/copyright usr/share/doc/lindrel/changelog.gz
        usr/share/man/man1/lindrel.1.gz)
    string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${file}")
    if(NOT listing MATCHES " \\./${pattern}\n")
        fail("not in the package: /${file}\n${listing}")
    endif()
endforeach()
if(NOT listing MATCHES "-rwxr-xr-x root/root [^\n]* \\./usr/bin/lindrel\n")
    fail("/usr/bin/lindrel is not an executable owned by root:\n${listing}")
endif()

# Errors and warnings fail; the rest is reported in the test's output.
execute_process(COMMAND lintian --tag-display-limit 0 "${deb}"
    OUTPUT_VARIABLE lintian ERROR_VARIABLE lintian)
message("lintian:\n${lintian}")
if(lintian MATCHES "(^|\n)[EW]: ")
    fail("lintian reports errors or warnings on ${deb}")
endif()
# The binaries are built as a Debian package's are: lintian finds no hardening missing.
if(lintian MATCHES "(^|\n)[EWI]: [^\n]*hardening-[^\n]*")
    fail("lintian finds hardening missing on ${deb}: ${CMAKE_MATCH_0}")
endif()
file(REMOVE_RECURSE "${OUT_DIR}")

# Installs the build into PREFIX and checks that Lindrel lands where desktops look for it.
# Run with -D BUILD_DIR=... -D PREFIX=... -D CONFIG=... -D APP_ID=... -D BINDIR=... -D DATADIR=...
# -D WINDOW_MODULE=...

function(fail)
    string(JOIN "" message ${ARGV})
    message(FATAL_ERROR "${message}")
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
set(config_args)
if(CONFIG)
    set(config_args --config "${CONFIG}")
endif()
execute_process(
    COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" ${config_args}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    fail("cmake --install failed:\n${output}")
endif()

set(program "${PREFIX}/${BINDIR}/lindrel")
set(menu_entry "${PREFIX}/${DATADIR}/applications/${APP_ID}.desktop")
set(metainfo "${PREFIX}/${DATADIR}/metainfo/${APP_ID}.metainfo.xml")
set(icons "${PREFIX}/${DATADIR}/icons/hicolor")
foreach(file IN ITEMS "${program}" "${PREFIX}/${WINDOW_MODULE}" "${menu_entry}" "${metainfo}" "${icons}/scalable/apps/${APP_ID}.svg"
        "${icons}/32x32/apps/${APP_ID}.png" "${icons}/64x64/apps/${APP_ID}.png")
    if(NOT EXISTS "${file}")
        fail("not installed: ${file}")
    endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/HardenedBinary.cmake)
check_hardened("${program}")
check_hardened("${PREFIX}/${WINDOW_MODULE}")

execute_process(COMMAND test -x "${program}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    fail("not executable: ${program}")
endif()

# The menu entry starts the installed program by name in the folder the window remembers, and
# shows the installed icon. It declares no MIME type: Lindrel must never become the program
# that opens text files, and it takes no files from the menu.
file(STRINGS "${menu_entry}" exec REGEX "^Exec=")
file(STRINGS "${menu_entry}" icon REGEX "^Icon=")
file(STRINGS "${menu_entry}" mime_types REGEX "^MimeType")
if(NOT exec STREQUAL "Exec=lindrel --saved-folder")
    fail("the menu entry does not start lindrel --saved-folder: ${exec}")
endif()
if(mime_types)
    fail("the menu entry declares MIME types: ${mime_types}")
endif()
if(NOT icon STREQUAL "Icon=${APP_ID}")
    fail("the menu entry does not show the installed icon ${APP_ID}: ${icon}")
endif()

# A theme icon in an NxN folder must be N by N pixels (the PNG header holds width and height).
foreach(size 32 64)
    file(READ "${icons}/${size}x${size}/apps/${APP_ID}.png" header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 0 16 signature)
    string(SUBSTRING "${header}" 32 16 dimensions)
    math(EXPR hex_size "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(REPLACE "0x" "" hex_size "${hex_size}")
    string(LENGTH "${hex_size}" length)
    math(EXPR padding "8 - ${length}")
    string(REPEAT "0" ${padding} zeros)
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT dimensions STREQUAL "${zeros}${hex_size}${zeros}${hex_size}")
        fail("${icons}/${size}x${size}/apps/${APP_ID}.png is not a ${size}x${size} PNG")
    endif()
endforeach()

# The metainfo's launchable must name the installed menu entry.
find_program(appstreamcli appstreamcli)
if(NOT appstreamcli)
    fail("appstreamcli is missing: run scripts/install-deps.sh")
endif()
execute_process(COMMAND "${appstreamcli}" validate-tree --no-net "${PREFIX}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    fail("appstreamcli validate-tree failed:\n${output}")
endif()
file(REMOVE_RECURSE "${PREFIX}")

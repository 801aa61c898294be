lindrel_add_test(tst_desktoplauncher shortcut/tst_desktoplauncher.cpp)

# The files that install Lindrel as a desktop program (app/install.cmake).
if(NOT LINDREL_APP_ID)
    return()
endif()

lindrel_add_test(tst_appid shortcut/tst_appid.cpp GUI)
target_compile_definitions(tst_appid PRIVATE LINDREL_APP_ID="${LINDREL_APP_ID}")

# lindrel_add_tool_test(name tool args...) — runs a checker of the freedesktop formats; any
# output, a warning or a hint too, fails the test.
function(lindrel_add_tool_test name tool)
    string(MAKE_C_IDENTIFIER "LINDREL_TOOL_${tool}" variable)
    find_program(${variable} ${tool})
    if(${variable})
        add_test(NAME ${name} COMMAND ${${variable}} ${ARGN})
        set_tests_properties(${name} PROPERTIES FAIL_REGULAR_EXPRESSION ".")
    else()
        add_test(NAME ${name}
            COMMAND ${CMAKE_COMMAND} -E echo "${tool} is missing: run scripts/install-deps.sh")
        set_tests_properties(${name} PROPERTIES FAIL_REGULAR_EXPRESSION "missing")
    endif()
endfunction()

set(_lindrel_app_files ${PROJECT_SOURCE_DIR}/app/resources/${LINDREL_APP_ID})
lindrel_add_tool_test(install_menu_entry desktop-file-validate ${_lindrel_app_files}.desktop)
# Two notes appstreamcli makes about this file are not faults: it counts only Latin letters as
# capitals, and it knows no top-level domain "example" (the maker's address is korvex.example).
lindrel_add_tool_test(install_metainfo appstreamcli validate --no-net --strict
    --override=summary-first-word-not-capitalized=pedantic,cid-maybe-not-rdns=pedantic
    ${_lindrel_app_files}.metainfo.xml)
set_tests_properties(install_metainfo PROPERTIES
    PASS_REGULAR_EXPRESSION "Validation was successful" FAIL_REGULAR_EXPRESSION "[EWI]: ")

# Installs the build into a scratch prefix and checks what lands where.
add_test(NAME install_layout COMMAND ${CMAKE_COMMAND}
    -D BUILD_DIR=${CMAKE_BINARY_DIR}
    -D PREFIX=${CMAKE_CURRENT_BINARY_DIR}/install-layout
    -D CONFIG=$<CONFIG>
    -D APP_ID=${LINDREL_APP_ID}
    -D BINDIR=${CMAKE_INSTALL_BINDIR}
    -D DATADIR=${CMAKE_INSTALL_DATADIR}
    -P ${CMAKE_CURRENT_LIST_DIR}/check_install.cmake)

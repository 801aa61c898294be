# A library planted in the folder where Lindrel starts is never loaded: the folder of the day's
# listings is anybody's to write to. PLANTED is a library whose start writes MARKER; it is put
# into a scratch folder under the name of a library Lindrel needs, and the program started there.
# Run with -D PROGRAM=... -D PLANTED=... -D FOLDER=...
include(${CMAKE_CURRENT_LIST_DIR}/HardenedBinary.cmake)

file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
set(marker "${FOLDER}/planted-library-ran")
foreach(name libacl.so.1 libattr.so.1 libarchive.so.13 libQt6Core.so.6)
    file(COPY_FILE "${PLANTED}" "${FOLDER}/${name}")
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "LINDREL_PLANTED_MARKER=${marker}" "${PROGRAM}" --version
    WORKING_DIRECTORY "${FOLDER}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXISTS "${marker}")
    message(FATAL_ERROR "a library planted in the current folder ran inside ${PROGRAM}")
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --version failed beside planted libraries:\n${output}")
endif()
foreach(binary IN LISTS PROGRAM WINDOW_MODULE)
    check_hardened("${binary}")
endforeach()
file(REMOVE_RECURSE "${FOLDER}")

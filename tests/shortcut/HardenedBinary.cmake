# check_hardened(FILE): FILE looks for libraries only in the system's folders (no RPATH or
# RUNPATH, whose empty or relative elements would make the loader search the current folder)
# and is linked as a Debian package is: full RELRO, bound at start.

function(check_hardened file)
    find_program(readelf readelf REQUIRED)
    execute_process(COMMAND "${readelf}" --dynamic --program-headers --wide "${file}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "readelf failed on ${file}:\n${output}")
    endif()
    if(output MATCHES "\\((RPATH|RUNPATH)\\)[^\n]*")
        message(FATAL_ERROR "${file} has a library search path: ${CMAKE_MATCH_0}")
    endif()
    if(NOT output MATCHES "GNU_RELRO")
        message(FATAL_ERROR "${file} has no RELRO segment")
    endif()
    if(NOT output MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW" AND NOT output MATCHES "\\(FLAGS_1\\)[^\n]*NOW")
        message(FATAL_ERROR "${file} is not bound at start (-z now)")
    endif()
endfunction()

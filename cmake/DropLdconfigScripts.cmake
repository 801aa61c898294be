# Run by cpack after the Debian package is made (CPACK_POST_BUILD_SCRIPTS). CPack gives a package
# maintainer scripts that call ldconfig whenever a shared object lies below /usr/lib, even in a
# folder of its own that the dynamic linker never searches. The window module in
# /usr/lib/lindrel is loaded by its path, so the package needs no scripts: they are taken out
# here, and the package is built again from the same files.

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(tree "${package}.tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
    foreach(script postinst postrm)
        set(path "${tree}/DEBIAN/${script}")
        if(NOT EXISTS "${path}")
            continue()
        endif()
        # Only the scripts CPack writes for ldconfig go; any other would be the project's own.
        file(READ "${path}" text)
        string(REGEX REPLACE "#!/bin/sh|set -e|if \\[ \"\\$1\" = \"(configure|remove)\" \\]; then|ldconfig|fi" "" rest "${text}")
        string(STRIP "${rest}" rest)
        if(NOT rest STREQUAL "")
            message(FATAL_ERROR "${script} does more than call ldconfig:\n${text}")
        endif()
        file(REMOVE "${path}")
    endforeach()
    execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build "${tree}" "${package}"
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
endforeach()

# Extraction beside the bsdtar program; the archive is made by 7-Zip.
find_program(LINDREL_7ZZ_PROGRAM 7zz)
find_program(LINDREL_BSDTAR_PROGRAM bsdtar)
if(LINDREL_7ZZ_PROGRAM AND LINDREL_BSDTAR_PROGRAM)
    add_executable(bench_extract ${CMAKE_CURRENT_LIST_DIR}/bench_extract.cpp)
    target_link_libraries(bench_extract PRIVATE lindrel_core benchmark::benchmark)
    target_compile_definitions(bench_extract PRIVATE
        LINDREL_7ZZ="${LINDREL_7ZZ_PROGRAM}"
        LINDREL_BSDTAR="${LINDREL_BSDTAR_PROGRAM}")
else()
    message(STATUS "7zz or bsdtar not found: bench_extract is not built")
endif()

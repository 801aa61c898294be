# Archive writers of our own: no RAR archiver exists to make test archives with.
target_sources(lindrel_testsupport PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/support/Rar5Writer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/ZipWriter.cpp
)

# Writes a stored RAR 5 archive of the given files: lindrel_make_sample_archive OUT.rar FILE...
add_executable(lindrel_make_sample_archive
    ${PROJECT_SOURCE_DIR}/tools/make_sample_archive.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/Rar5Writer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/support/ZipWriter.cpp
)
target_include_directories(lindrel_make_sample_archive PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(lindrel_make_sample_archive PRIVATE lindrel_core)

lindrel_add_test(tst_entrypath ${CMAKE_CURRENT_LIST_DIR}/tst_entrypath.cpp)

lindrel_add_test(tst_extractarchive ${CMAKE_CURRENT_LIST_DIR}/tst_extractarchive.cpp)
# The test writes tar archives and deflated ZIP archives with libarchive itself.
target_link_libraries(tst_extractarchive PRIVATE LibArchive::LibArchive)
add_dependencies(tst_extractarchive lindrel_make_sample_archive)
target_compile_definitions(tst_extractarchive PRIVATE
    LINDREL_SHARED_FIXTURES="${PROJECT_SOURCE_DIR}/../shared/fixtures/rar"
    LINDREL_SAMPLE_TOOL="$<TARGET_FILE:lindrel_make_sample_archive>")
set_tests_properties(tst_extractarchive PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8")
# Entry names must come out right whatever the locale, the plain "C" locale included.
add_test(NAME tst_extractarchive_c_locale COMMAND tst_extractarchive)
set_tests_properties(tst_extractarchive_c_locale PROPERTIES ENVIRONMENT "LC_ALL=C")

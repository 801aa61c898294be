# Extraction of the text files of an archive, in-process, through libarchive.
find_package(LibArchive REQUIRED)
find_package(Threads REQUIRED)
target_sources(lindrel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ArchiveLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EntryPath.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExtractArchive.cpp
)
target_link_libraries(lindrel_core PRIVATE LibArchive::LibArchive Threads::Threads)

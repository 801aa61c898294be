# Faults met by the real program (writes failing part-way, a full file system, a kill in the
# middle of a write) and the window under load.

# Drives the real main window in a process of its own: the settings save and the desktop
# launcher have no command-line switch.
add_executable(lindrel_window_driver ${CMAKE_CURRENT_LIST_DIR}/WindowDriver.cpp)
target_link_libraries(lindrel_window_driver PRIVATE lindrel_gui Qt6::Test)

# Runs programs under a fault, and knows the user's files they work on.
add_library(lindrel_faultsupport STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ChildProgram.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SmallFileSystem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserFiles.cpp
)
target_link_libraries(lindrel_faultsupport PUBLIC lindrel_testsupport)
target_compile_definitions(lindrel_faultsupport PUBLIC
    LINDREL_PROGRAM="$<TARGET_FILE:lindrel>"
    LINDREL_WINDOW_DRIVER="$<TARGET_FILE:lindrel_window_driver>")
add_dependencies(lindrel_faultsupport lindrel lindrel_window_driver)

foreach(fault filesizelimit fullfilesystem killedwhilewriting)
    lindrel_add_test(tst_${fault} ${CMAKE_CURRENT_LIST_DIR}/tst_${fault}.cpp)
    target_link_libraries(tst_${fault} PRIVATE lindrel_faultsupport)
    add_dependencies(tst_${fault} lindrel lindrel_window_driver)
    set_tests_properties(tst_${fault} PROPERTIES LABELS faults)
endforeach()

# The window under load: gigabytes of data, so marked apart; CI runs them all the same.
lindrel_add_test(tst_responsiveload ${CMAKE_CURRENT_LIST_DIR}/tst_responsiveload.cpp GUI)
target_link_libraries(tst_responsiveload PRIVATE lindrel_faultsupport)
set_tests_properties(tst_responsiveload PROPERTIES LABELS load)

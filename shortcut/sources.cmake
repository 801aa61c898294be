# The desktop launcher: a desktop entry for the program in the user's desktop folder.
target_sources(lindrel_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DesktopLauncher.cpp)

target_sources(lindrel_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CodePage1251.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProfileText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsFile.cpp
)

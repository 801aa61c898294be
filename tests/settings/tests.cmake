lindrel_add_test(tst_settingsfile ${CMAKE_CURRENT_LIST_DIR}/tst_settingsfile.cpp)
lindrel_add_test(tst_settingspanel ${CMAKE_CURRENT_LIST_DIR}/tst_settingspanel.cpp GUI)

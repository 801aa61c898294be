# The about window.
lindrel_add_test(tst_aboutwindow ${CMAKE_CURRENT_LIST_DIR}/tst_aboutwindow.cpp GUI)

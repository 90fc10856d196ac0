halvory_add_test(NAME tst_startup SOURCES tst_startup.cpp LABELS foundation)
halvory_add_test(NAME tst_main_window SOURCES tst_main_window.cpp LABELS foundation SCREEN)

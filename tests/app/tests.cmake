halvory_add_test(NAME tst_startup SOURCES tst_startup.cpp LABELS foundation)
halvory_add_test(NAME tst_main_window SOURCES tst_main_window.cpp LABELS foundation shell SCREEN)
halvory_add_test(NAME tst_halvory_app SOURCES tst_halvory_app.cpp shell_harness.h LABELS shell SCREEN)

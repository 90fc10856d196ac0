halvory_add_test(NAME tst_desktop_app_bar SOURCES tst_desktop_app_bar.cpp LABELS accounts-ui house SCREEN)

halvory_add_test(NAME tst_screen_size_and_keys SOURCES tst_screen_size_and_keys.cpp LABELS shell)
halvory_add_test(NAME tst_steady_timer SOURCES tst_steady_timer.cpp LABELS startup)
halvory_add_test(NAME tst_shared_views SOURCES tst_shared_views.cpp LABELS shell SCREEN)
halvory_add_test(NAME tst_rounded_image SOURCES tst_rounded_image.cpp LABELS startup SCREEN)

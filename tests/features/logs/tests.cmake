halvory_add_test(NAME tst_log_file SOURCES tst_log_file.cpp LABELS app-holders)
halvory_add_test(NAME tst_logs_page SOURCES tst_logs_page.cpp LABELS settings-ui PRIVATE_BUS)
halvory_add_test(NAME tst_logs_screens SOURCES tst_logs_screens.cpp ../../services/real_time/real_time_test_rig.cpp
    ../../services/real_time/real_time_test_rig.h ../authentication/screen_fixture.h ../authentication/fake_auth_cubit.h
    LABELS settings-ui SCREEN)
halvory_add_test(NAME tst_log_screen_follows SOURCES tst_log_screen_follows.cpp ../authentication/screen_fixture.h
    ../authentication/fake_auth_cubit.h LABELS daily-use SCREEN)
# Ten thousand 1 MiB records take minutes under the sanitizers.
halvory_add_test(NAME tst_log_bounds SOURCES tst_log_bounds.cpp LABELS app-holders large-org TIMEOUT 900)

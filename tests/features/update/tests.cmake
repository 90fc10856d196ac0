set(HALVORY_UPDATE_TEST_SUPPORT version_index_fixture.cpp version_index_fixture.h fake_process_host.cpp
    fake_process_host.h update_test_support.cpp update_test_support.h)
halvory_add_test(NAME tst_version_index SOURCES tst_version_index.cpp version_index_fixture.cpp version_index_fixture.h
    LABELS updater)
halvory_add_test(NAME tst_update_check SOURCES tst_update_check.cpp ${HALVORY_UPDATE_TEST_SUPPORT} LABELS updater)
halvory_add_test(NAME tst_update_install SOURCES tst_update_install.cpp ${HALVORY_UPDATE_TEST_SUPPORT} LABELS updater)
halvory_add_test(NAME tst_update_restart_posix SOURCES tst_update_restart_posix.cpp ${HALVORY_UPDATE_TEST_SUPPORT}
    LABELS updater)
halvory_add_test(NAME tst_update_view_texts SOURCES tst_update_view_texts.cpp ${HALVORY_UPDATE_TEST_SUPPORT}
    LABELS settings-ui)
halvory_add_test(NAME tst_update_screens SOURCES tst_update_screens.cpp ${HALVORY_UPDATE_TEST_SUPPORT}
    ../authentication/screen_fixture.h ../authentication/fake_auth_cubit.h LABELS settings-ui SCREEN)
halvory_add_test(NAME tst_update_security SOURCES tst_update_security.cpp ${HALVORY_UPDATE_TEST_SUPPORT}
    LABELS updater security)
halvory_add_test(NAME tst_update_error_texts SOURCES tst_update_error_texts.cpp ${HALVORY_UPDATE_TEST_SUPPORT}
    ../authentication/screen_fixture.h ../authentication/fake_auth_cubit.h LABELS daily-use SCREEN)

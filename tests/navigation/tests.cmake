halvory_add_test(NAME tst_app_router SOURCES tst_app_router.cpp LABELS shell)
halvory_add_test(NAME tst_app_shell_session
                 SOURCES tst_app_shell_session.cpp shell_session_fixture.cpp shell_session_fixture.h LABELS shell)

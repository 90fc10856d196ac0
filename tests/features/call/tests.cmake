halvory_add_test(NAME tst_call_web_view SOURCES tst_call_web_view.cpp LABELS startup SCREEN)
target_compile_definitions(tst_call_web_view PRIVATE
                           HALVORY_WEB_ENGINE_TEST_PAGE="${CMAKE_CURRENT_LIST_DIR}/WebEngineTestPage.qml")
halvory_add_test(NAME tst_call_cubit SOURCES tst_call_cubit.cpp LABELS app-holders)
halvory_add_test(NAME tst_call_window SOURCES tst_call_window.cpp ../authentication/fake_auth_cubit.h LABELS pages-ui SCREEN)
halvory_add_test(NAME tst_create_call_dialog SOURCES tst_create_call_dialog.cpp ../authentication/fake_auth_cubit.h LABELS pages-ui SCREEN)

halvory_add_test(NAME tst_call_web_view SOURCES tst_call_web_view.cpp LABELS startup SCREEN)
target_compile_definitions(tst_call_web_view PRIVATE
                           HALVORY_WEB_ENGINE_TEST_PAGE="${CMAKE_CURRENT_LIST_DIR}/WebEngineTestPage.qml")
halvory_add_test(NAME tst_call_cubit SOURCES tst_call_cubit.cpp LABELS app-holders)
halvory_add_test(NAME tst_call_window SOURCES tst_call_window.cpp call_screen.cpp call_screen.h ../authentication/fake_auth_cubit.h
                 LABELS pages-ui SCREEN)
halvory_add_test(NAME tst_create_call_dialog
                 SOURCES tst_create_call_dialog.cpp call_screen.cpp call_screen.h ../authentication/fake_auth_cubit.h
                 LABELS pages-ui SCREEN)
halvory_add_test(NAME tst_call_flow
                 SOURCES tst_call_flow.cpp ../../app/e2e_harness.h ../../app/signed_in_app_fixture.cpp
                         ../../app/signed_in_app_fixture.h
                 LABELS pages-ui screens SCREEN TIMEOUT 600)
# Typing the call's name needs the active window on the shared display.
set_tests_properties(tst_call_flow PROPERTIES RUN_SERIAL TRUE)

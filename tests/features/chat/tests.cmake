halvory_add_test(NAME tst_chat_cubit SOURCES tst_chat_cubit.cpp conversation_rig.cpp conversation_rig.h ../../services/real_time/real_time_test_rig.cpp LABELS conversations failures)
halvory_add_test(NAME tst_conversation_core SOURCES tst_conversation_core.cpp conversation_rig.cpp conversation_rig.h ../../services/real_time/real_time_test_rig.cpp LABELS conversations daily-use)
halvory_add_test(NAME tst_chat_status_line SOURCES tst_chat_status_line.cpp LABELS conversation-screens)
halvory_add_test(NAME tst_conversation_headers SOURCES tst_conversation_headers.cpp conversation_rig.cpp conversation_rig.h ../../services/real_time/real_time_test_rig.cpp LABELS conversation-screens SCREEN)
# Its windows are large and take activation on the shared display; see tst_message_input.
set_tests_properties(tst_conversation_headers PROPERTIES RUN_SERIAL TRUE)
halvory_add_test(NAME tst_conversation_rules SOURCES tst_conversation_rules.cpp LABELS conversation-screens)
halvory_add_test(NAME tst_conversation_screen
    SOURCES tst_conversation_screen.cpp conversation_rig.cpp conversation_rig.h ../../services/real_time/real_time_test_rig.cpp
    LABELS conversation-screens daily-use)
halvory_add_test(NAME tst_conversation_page
                 SOURCES tst_conversation_page.cpp ../../app/e2e_harness.h ../../app/signed_in_app_fixture.cpp
                         ../../app/signed_in_app_fixture.h
                 LABELS conversation-screens SCREEN TIMEOUT 600)
# Typing into the composer and the call dialog needs the active window on the shared display.
set_tests_properties(tst_conversation_page PROPERTIES RUN_SERIAL TRUE)
halvory_add_test(NAME tst_conversation_sends
    SOURCES tst_conversation_sends.cpp conversation_rig.cpp conversation_rig.h ../../services/real_time/real_time_test_rig.cpp
    LABELS conversations failures)

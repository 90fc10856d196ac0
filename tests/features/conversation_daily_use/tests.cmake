halvory_add_test(NAME tst_conversation_daily_rules SOURCES tst_conversation_daily_rules.cpp
                 LABELS daily-use message-content)
halvory_add_test(NAME tst_conversation_daily_screens
                 SOURCES tst_conversation_daily_screens.cpp ../../app/e2e_harness.h ../../app/signed_in_app_fixture.cpp
                         ../../app/signed_in_app_fixture.h
                 LABELS daily-use conversation-screens SCREEN TIMEOUT 900)
# Typing into the composer needs the active window on the shared display.
set_tests_properties(tst_conversation_daily_screens PROPERTIES RUN_SERIAL TRUE)

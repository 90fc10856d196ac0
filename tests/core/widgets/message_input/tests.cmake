halvory_add_test(NAME tst_composer_controller SOURCES tst_composer_controller.cpp LABELS composer)
halvory_add_test(NAME tst_message_input
    SOURCES tst_message_input.cpp ../../../features/chat/conversation_rig.cpp ../../../features/chat/conversation_rig.h
            ../../../services/real_time/real_time_test_rig.cpp
    LABELS composer SCREEN)
# Keys and hover need the active window; the tests share one display, and a
# window of a test running beside it takes the focus now and then.
set_tests_properties(tst_message_input PROPERTIES RUN_SERIAL TRUE)

halvory_add_test(NAME tst_composer_controller SOURCES tst_composer_controller.cpp LABELS composer)
halvory_add_test(NAME tst_message_input
    SOURCES tst_message_input.cpp ../../../features/chat/conversation_rig.cpp ../../../features/chat/conversation_rig.h
            ../../../services/real_time/real_time_test_rig.cpp
    LABELS composer SCREEN)

halvory_add_test(NAME tst_message_preview SOURCES tst_message_preview.cpp ../../data/messages/chat_server_fixture.cpp
    LABELS messenger-parts)
halvory_add_test(NAME tst_messenger_view_rules SOURCES tst_messenger_view_rules.cpp LABELS messenger-parts)
halvory_add_test(NAME tst_messenger_holders_server
    SOURCES tst_messenger_holders_server.cpp ../../data/messages/chat_server_fixture.cpp LABELS messenger-parts)
halvory_add_test(NAME tst_messenger_parts_registrations SOURCES tst_messenger_parts_registrations.cpp
    LABELS messenger-parts)

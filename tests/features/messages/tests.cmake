halvory_add_test(NAME tst_messages_cubit SOURCES tst_messages_cubit.cpp ../../data/messages/chat_server_fixture.cpp LABELS message-actions)
halvory_add_test(NAME tst_message_readers_members SOURCES tst_message_readers_members.cpp ../../data/messages/chat_server_fixture.cpp LABELS message-actions)
halvory_add_test(NAME tst_messages_select_cubit SOURCES tst_messages_select_cubit.cpp LABELS message-actions)
halvory_add_test(NAME tst_conversation_opener SOURCES tst_conversation_opener.cpp LABELS message-actions)

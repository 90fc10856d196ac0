halvory_add_test(NAME tst_direct_messages_cubit SOURCES tst_direct_messages_cubit.cpp ../../data/messages/chat_server_fixture.cpp LABELS message-actions)

halvory_add_test(NAME tst_users SOURCES tst_users.cpp ../messages/chat_server_fixture.cpp LABELS messages)

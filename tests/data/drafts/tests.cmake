halvory_add_test(NAME tst_drafts SOURCES tst_drafts.cpp ../messages/chat_server_fixture.cpp LABELS channels)

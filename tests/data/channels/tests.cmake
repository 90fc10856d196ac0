halvory_add_test(NAME tst_channel_records SOURCES tst_channel_records.cpp LABELS channels)
halvory_add_test(NAME tst_channels_use_cases SOURCES tst_channels_use_cases.cpp ../messages/chat_server_fixture.cpp LABELS channels)

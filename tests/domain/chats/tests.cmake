halvory_add_test(NAME tst_chat_entity SOURCES tst_chat_entity.cpp LABELS channels)

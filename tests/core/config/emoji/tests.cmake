halvory_add_test(NAME tst_emoji_picker SOURCES tst_emoji_picker.cpp LABELS appearance)
halvory_add_test(NAME tst_emoji_name_table SOURCES tst_emoji_name_table.cpp LABELS message-list)

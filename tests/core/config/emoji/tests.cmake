halvory_add_test(NAME tst_emoji_picker SOURCES tst_emoji_picker.cpp LABELS appearance)

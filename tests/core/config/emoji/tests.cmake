halvory_add_test(NAME tst_emoji_picker SOURCES tst_emoji_picker.cpp LABELS appearance)
halvory_add_test(NAME tst_emoji_name_table SOURCES tst_emoji_name_table.cpp LABELS message-list)
halvory_add_test(NAME tst_emoji_skin_tones_and_glyphs SOURCES tst_emoji_skin_tones_and_glyphs.cpp
                 LABELS appearance part-gaps)

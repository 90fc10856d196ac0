halvory_add_test(NAME tst_emoji_picker_view SOURCES tst_emoji_picker_view.cpp LABELS message-list part-gaps SCREEN)
halvory_add_test(NAME tst_emoji_pictures SOURCES tst_emoji_pictures.cpp LABELS messenger-parts SCREEN)

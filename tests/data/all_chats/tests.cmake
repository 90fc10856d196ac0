halvory_add_test(NAME tst_folders SOURCES tst_folders.cpp ../corvane/extension_test_env.cpp LABELS extension)
halvory_add_test(NAME tst_pinned_chats SOURCES tst_pinned_chats.cpp ../corvane/extension_test_env.cpp LABELS extension)

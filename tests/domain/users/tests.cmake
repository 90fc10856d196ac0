halvory_add_test(NAME tst_presence_text SOURCES tst_presence_text.cpp LABELS messages)

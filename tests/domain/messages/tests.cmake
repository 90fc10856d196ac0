halvory_add_test(NAME tst_message_quote SOURCES tst_message_quote.cpp LABELS messages)

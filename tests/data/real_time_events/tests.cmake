halvory_add_test(NAME tst_event_readers SOURCES tst_event_readers.cpp LABELS realtime daily-use part-gaps organizations)

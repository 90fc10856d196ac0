halvory_add_test(NAME tst_draft_chat_lookup SOURCES tst_draft_chat_lookup.cpp LABELS page-logic)
halvory_add_test(NAME tst_draft_index SOURCES tst_draft_index.cpp LABELS page-logic)

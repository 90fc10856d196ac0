halvory_add_test(NAME tst_call_geometry SOURCES tst_call_geometry.cpp LABELS page-logic)
halvory_add_test(NAME tst_meeting_link SOURCES tst_meeting_link.cpp LABELS page-logic)

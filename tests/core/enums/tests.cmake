halvory_add_test(NAME tst_enums SOURCES tst_enums.cpp LABELS foundation)

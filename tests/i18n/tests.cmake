halvory_add_test(NAME tst_translations SOURCES tst_translations.cpp LABELS appearance)

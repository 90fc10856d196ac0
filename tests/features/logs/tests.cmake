halvory_add_test(NAME tst_log_file SOURCES tst_log_file.cpp LABELS app-holders)

halvory_add_test(NAME tst_log_file SOURCES tst_log_file.cpp LABELS app-holders)
halvory_add_test(NAME tst_logs_page SOURCES tst_logs_page.cpp LABELS settings-ui PRIVATE_BUS)

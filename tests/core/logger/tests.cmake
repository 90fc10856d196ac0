halvory_add_test(NAME tst_app_logger SOURCES tst_app_logger.cpp LABELS http)

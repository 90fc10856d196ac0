halvory_add_test(NAME tst_app_logger SOURCES tst_app_logger.cpp LABELS http)
halvory_add_test(NAME tst_logged_exchanges SOURCES tst_logged_exchanges.cpp LABELS http security)

halvory_add_test(NAME tst_dev_server SOURCES tst_dev_server.cpp LABELS http)

halvory_add_test(NAME tst_http_client SOURCES tst_http_client.cpp LABELS http)

halvory_add_test(NAME tst_http_client SOURCES tst_http_client.cpp LABELS http)
halvory_add_test(NAME tst_rate_limit_wait SOURCES tst_rate_limit_wait.cpp LABELS http)
halvory_add_test(NAME tst_credential_redirects SOURCES tst_credential_redirects.cpp LABELS http security
                 LIBS Qt6::Quick)

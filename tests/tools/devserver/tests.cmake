halvory_add_test(NAME tst_dev_server SOURCES tst_dev_server.cpp LABELS http)
halvory_add_test(NAME tst_demo_organization SOURCES tst_demo_organization.cpp LABELS devserver)

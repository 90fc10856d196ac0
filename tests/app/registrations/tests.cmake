halvory_add_test(NAME tst_registrations SOURCES tst_registrations.cpp LABELS wiring)

halvory_add_test(NAME tst_corvane_services SOURCES tst_corvane_services.cpp ../../data/corvane/extension_test_env.cpp LABELS page-logic)

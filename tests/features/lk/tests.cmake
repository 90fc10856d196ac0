halvory_add_test(NAME tst_lk_address_loader SOURCES tst_lk_address_loader.cpp ../../data/corvane/extension_test_env.cpp LABELS page-logic)

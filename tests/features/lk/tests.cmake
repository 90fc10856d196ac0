halvory_add_test(NAME tst_lk_address_loader SOURCES tst_lk_address_loader.cpp ../../data/corvane/extension_test_env.cpp LABELS page-logic)
halvory_add_test(NAME tst_service_pages SOURCES tst_service_pages.cpp ../../data/corvane/extension_test_env.cpp ../authentication/fake_auth_cubit.h LABELS pages-ui SCREEN)

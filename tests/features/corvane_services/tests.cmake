halvory_add_test(NAME tst_corvane_services SOURCES tst_corvane_services.cpp ../../data/corvane/extension_test_env.cpp LABELS page-logic)
halvory_add_test(NAME tst_services_flow
                 SOURCES tst_services_flow.cpp ../../app/e2e_harness.h ../../app/signed_in_app_fixture.cpp
                         ../../app/signed_in_app_fixture.h
                 LABELS pages-ui SCREEN TIMEOUT 600)

halvory_add_test(NAME tst_drafts_cubit SOURCES tst_drafts_cubit.cpp LABELS app-holders daily-use)
halvory_add_test(NAME tst_drafts_page SOURCES tst_drafts_page.cpp ../../data/corvane/extension_test_env.cpp
    ../organizations/organizations_fakes.cpp ../organizations/organizations_fakes.h ../authentication/fake_auth_cubit.h
    LABELS pages-ui SCREEN)

halvory_add_test(NAME tst_profile_cubit SOURCES tst_profile_cubit.cpp ../organizations/organizations_fakes.cpp ../organizations/organizations_fakes.h LABELS accounts app-holders)
halvory_add_test(NAME tst_profile_screens SOURCES tst_profile_screens.cpp ../organizations/organizations_fakes.cpp
    ../organizations/organizations_fakes.h ../authentication/screen_fixture.h ../authentication/fake_auth_cubit.h
    LABELS settings-ui SCREEN)

halvory_add_test(NAME tst_sign_in_screens SOURCES tst_sign_in_screens.cpp screen_fixture.h fake_auth_cubit.h LABELS accounts-ui SCREEN)

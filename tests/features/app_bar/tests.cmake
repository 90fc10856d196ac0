halvory_add_test(NAME tst_desktop_app_bar SOURCES tst_desktop_app_bar.cpp ../authentication/fake_auth_cubit.h LABELS accounts-ui house SCREEN)

halvory_add_test(NAME tst_profile_cubit SOURCES tst_profile_cubit.cpp ../organizations/organizations_fakes.cpp ../organizations/organizations_fakes.h LABELS accounts app-holders)

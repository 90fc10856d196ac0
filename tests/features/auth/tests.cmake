halvory_add_test(NAME tst_auth_cubit SOURCES tst_auth_cubit.cpp LABELS accounts)

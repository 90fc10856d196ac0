halvory_add_test(NAME tst_cubit SOURCES tst_cubit.cpp LABELS foundation)

halvory_add_test(NAME tst_channels_cubit SOURCES tst_channels_cubit.cpp LABELS app-holders)

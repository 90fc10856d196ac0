halvory_add_test(NAME tst_drafts_cubit SOURCES tst_drafts_cubit.cpp LABELS app-holders)

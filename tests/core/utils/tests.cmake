halvory_add_test(NAME tst_json_reader SOURCES tst_json_reader.cpp LABELS foundation)
halvory_add_test(NAME tst_spawn_guarded SOURCES tst_spawn_guarded.cpp LABELS foundation)

halvory_add_test(NAME tst_zip_extractor SOURCES tst_zip_extractor.cpp LABELS updater security)
halvory_add_test(NAME tst_update_scripts SOURCES tst_update_scripts.cpp LABELS updater)

halvory_add_test(NAME tst_download_files SOURCES tst_download_files.cpp LABELS message-content)

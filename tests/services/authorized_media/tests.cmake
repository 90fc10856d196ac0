halvory_add_test(NAME tst_authorized_fetcher SOURCES tst_authorized_fetcher.cpp LABELS message-content LIBS Qt6::Quick)
halvory_add_test(NAME tst_media_headers SOURCES tst_media_headers.cpp LABELS message-content)
halvory_add_test(NAME tst_foreign_image_limit SOURCES tst_foreign_image_limit.cpp LABELS media security)

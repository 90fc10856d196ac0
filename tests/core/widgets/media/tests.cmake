halvory_add_test(NAME tst_media_views SOURCES tst_media_views.cpp LABELS media failures SCREEN)

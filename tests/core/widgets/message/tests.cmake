halvory_add_test(NAME tst_message_html_converter SOURCES tst_message_html_converter.cpp LABELS message-content)
halvory_add_test(NAME tst_message_links SOURCES tst_message_links.cpp LABELS message-content)
halvory_add_test(NAME tst_message_parts SOURCES tst_message_parts.cpp LABELS message-content)
halvory_add_test(NAME tst_messages_list_view SOURCES tst_messages_list_view.cpp LABELS message-list SCREEN)

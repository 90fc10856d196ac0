halvory_add_test(NAME tst_message_html_converter SOURCES tst_message_html_converter.cpp LABELS message-content)
halvory_add_test(NAME tst_message_links SOURCES tst_message_links.cpp LABELS message-content)
halvory_add_test(NAME tst_message_parts SOURCES tst_message_parts.cpp LABELS message-content)
halvory_add_test(NAME tst_messages_list_view SOURCES tst_messages_list_view.cpp LABELS message-list SCREEN)
# Read reports need the active window; see tst_message_input.
set_tests_properties(tst_messages_list_view PROPERTIES RUN_SERIAL TRUE)
halvory_add_test(NAME tst_message_dialogs_view SOURCES tst_message_dialogs_view.cpp ../../../data/messages/chat_server_fixture.cpp LABELS message-list part-gaps SCREEN)
set_tests_properties(tst_message_dialogs_view PROPERTIES RUN_SERIAL TRUE)
halvory_add_test(NAME tst_link_confirmation SOURCES tst_link_confirmation.cpp LABELS message-content security)

halvory_add_test(NAME tst_startup
    SOURCES tst_startup.cpp ../services/notifications/fake_notification_server.cpp
            ../services/notifications/fake_notification_server.h
    LABELS foundation PRIVATE_BUS)
halvory_add_test(NAME tst_main_window SOURCES tst_main_window.cpp LABELS foundation shell SCREEN)
halvory_add_test(NAME tst_halvory_app SOURCES tst_halvory_app.cpp shell_harness.h LABELS shell SCREEN)
halvory_add_test(NAME tst_frame_pacer SOURCES tst_frame_pacer.cpp LABELS shell SCREEN)
halvory_add_test(NAME tst_e2e_accounts SOURCES tst_e2e_accounts.cpp e2e_harness.h LABELS e2e accounts-ui SCREEN
                 TIMEOUT 600)
halvory_add_test(NAME tst_e2e_demo_process SOURCES tst_e2e_demo_process.cpp e2e_harness.h
                 LABELS e2e accounts-ui wiring SCREEN)
# The devserver binary as scripts/run starts it.
add_dependencies(tst_e2e_demo_process halvory-devserver)
target_compile_definitions(tst_e2e_demo_process PRIVATE HALVORY_DEVSERVER_BINARY="$<TARGET_FILE:halvory-devserver>")
halvory_add_test(NAME tst_at_rest SOURCES tst_at_rest.cpp e2e_harness.h LABELS reliability SCREEN TIMEOUT 300)
# It measures the program's own CPU time: other tests running beside it skew that.
set_tests_properties(tst_at_rest PROPERTIES RUN_SERIAL TRUE)
halvory_add_test(NAME tst_startup_maps SOURCES tst_startup_maps.cpp e2e_harness.h LABELS startup SCREEN)
halvory_add_test(NAME tst_e2e_messenger
                 SOURCES tst_e2e_messenger.cpp e2e_harness.h signed_in_app_fixture.cpp signed_in_app_fixture.h
                 LABELS messenger-store SCREEN TIMEOUT 600)
halvory_add_test(NAME tst_e2e_messenger_folders
                 SOURCES tst_e2e_messenger_folders.cpp e2e_harness.h signed_in_app_fixture.cpp signed_in_app_fixture.h
                 LABELS messenger-folders SCREEN TIMEOUT 600)
halvory_add_test(NAME tst_e2e_messenger_events
                 SOURCES tst_e2e_messenger_events.cpp e2e_harness.h signed_in_app_fixture.cpp signed_in_app_fixture.h
                 LABELS messenger-events SCREEN TIMEOUT 600)
halvory_add_test(NAME tst_messenger_screen
                 SOURCES tst_messenger_screen.cpp e2e_harness.h signed_in_app_fixture.cpp signed_in_app_fixture.h
                 LABELS messenger-screen SCREEN TIMEOUT 600)
halvory_add_test(NAME tst_e2e_messenger_dialogs
                 SOURCES tst_e2e_messenger_dialogs.cpp e2e_harness.h signed_in_app_fixture.cpp signed_in_app_fixture.h
                 LABELS messenger-dialogs SCREEN TIMEOUT 600)
halvory_add_test(NAME tst_e2e_info_panel
                 SOURCES tst_e2e_info_panel.cpp e2e_harness.h signed_in_app_fixture.cpp signed_in_app_fixture.h
                 LABELS messenger-dialogs SCREEN TIMEOUT 600)
halvory_add_test(NAME tst_e2e_create_chat_dialogs
                 SOURCES tst_e2e_create_chat_dialogs.cpp e2e_harness.h open_popups.h signed_in_app_fixture.cpp
                         signed_in_app_fixture.h
                 LABELS messenger-dialogs SCREEN TIMEOUT 600)
halvory_add_test(NAME tst_e2e_forward_folders_dialogs
                 SOURCES tst_e2e_forward_folders_dialogs.cpp e2e_harness.h open_popups.h signed_in_app_fixture.cpp
                         signed_in_app_fixture.h
                 LABELS messenger-dialogs SCREEN TIMEOUT 600)
# Typing into the dialogs' fields needs the active window on the shared display.
set_tests_properties(tst_e2e_create_chat_dialogs PROPERTIES RUN_SERIAL TRUE)
halvory_add_test(NAME tst_e2e_conversations
                 SOURCES tst_e2e_conversations.cpp e2e_harness.h signed_in_app_fixture.cpp signed_in_app_fixture.h
                 LABELS conversation-screens SCREEN TIMEOUT 600)
# Typing into the composer needs the active window on the shared display.
set_tests_properties(tst_e2e_conversations PROPERTIES RUN_SERIAL TRUE)
halvory_add_test(NAME tst_e2e_message_showcase
                 SOURCES tst_e2e_message_showcase.cpp e2e_harness.h signed_in_app_fixture.cpp signed_in_app_fixture.h
                 LABELS message-list SCREEN TIMEOUT 600)
halvory_add_test(NAME tst_heap_release SOURCES tst_heap_release.cpp LABELS foundation)
halvory_add_test(NAME tst_startup_heap_release
                 SOURCES tst_startup_heap_release.cpp ../navigation/shell_session_fixture.cpp
                         ../navigation/shell_session_fixture.h
                 LABELS startup SCREEN)
halvory_add_test(NAME tst_e2e_markup_names
                 SOURCES tst_e2e_markup_names.cpp e2e_harness.h signed_in_app_fixture.cpp signed_in_app_fixture.h
                 LABELS security messenger-screen SCREEN TIMEOUT 600)
halvory_add_test(NAME tst_e2e_conversation_data
                 SOURCES tst_e2e_conversation_data.cpp e2e_harness.h
                 LABELS daily-use SCREEN TIMEOUT 600)
# Typing into the composer needs the active window on the shared display.
set_tests_properties(tst_e2e_conversation_data PROPERTIES RUN_SERIAL TRUE)
halvory_add_test(NAME tst_e2e_dead_ends
                 SOURCES tst_e2e_dead_ends.cpp e2e_harness.h open_popups.h signed_in_app_fixture.cpp
                         signed_in_app_fixture.h
                 LABELS dead-ends SCREEN TIMEOUT 900)
# Escape and the mouse's back button go to the active window on the shared display.
set_tests_properties(tst_e2e_dead_ends PROPERTIES RUN_SERIAL TRUE)
halvory_add_test(NAME tst_e2e_messenger_bar_and_menus
                 SOURCES tst_e2e_messenger_bar_and_menus.cpp e2e_harness.h signed_in_app_fixture.cpp signed_in_app_fixture.h
                 LABELS messenger-screen part-gaps SCREEN TIMEOUT 600)
halvory_add_test(NAME tst_e2e_seen_and_presence
                 SOURCES tst_e2e_seen_and_presence.cpp e2e_harness.h signed_in_app_fixture.cpp signed_in_app_fixture.h
                 LABELS daily-use SCREEN TIMEOUT 600)
# Read marks need the active window on the shared display.
set_tests_properties(tst_e2e_seen_and_presence PROPERTIES RUN_SERIAL TRUE)
halvory_add_test(NAME tst_e2e_large_org SOURCES tst_e2e_large_org.cpp e2e_harness.h LABELS e2e large-org SCREEN
                 TIMEOUT 600)
halvory_add_test(NAME tst_e2e_reading_and_aiming
                 SOURCES tst_e2e_reading_and_aiming.cpp e2e_harness.h open_popups.h signed_in_app_fixture.cpp
                         signed_in_app_fixture.h
                 LABELS screens SCREEN TIMEOUT 600)
# Read marks and the pointer's hover need the active window on the shared display.
set_tests_properties(tst_e2e_reading_and_aiming PROPERTIES RUN_SERIAL TRUE)
halvory_add_test(NAME tst_e2e_organizations SOURCES tst_e2e_organizations.cpp e2e_harness.h
                 LABELS e2e organizations SCREEN TIMEOUT 900)
halvory_add_test(NAME tst_screens
                 SOURCES tst_screens.cpp e2e_harness.h open_popups.h signed_in_app_fixture.cpp signed_in_app_fixture.h
                 LABELS screens SCREEN TIMEOUT 900)
# Escape and the mouse's back button go to the active window on the shared display.
set_tests_properties(tst_screens PROPERTIES RUN_SERIAL TRUE)
halvory_add_test(NAME tst_e2e_hostile_server
                 SOURCES tst_e2e_hostile_server.cpp e2e_harness.h signed_in_app_fixture.cpp signed_in_app_fixture.h
                 LABELS failures SCREEN TIMEOUT 600)
# Typing into the composer needs the active window on the shared display.
set_tests_properties(tst_e2e_hostile_server PROPERTIES RUN_SERIAL TRUE)
halvory_add_test(NAME tst_e2e_hostile_names
                 SOURCES tst_e2e_hostile_names.cpp e2e_harness.h signed_in_app_fixture.cpp signed_in_app_fixture.h
                 LABELS failures SCREEN TIMEOUT 300)
halvory_add_test(NAME tst_e2e_organization_badges SOURCES tst_e2e_organization_badges.cpp e2e_harness.h
                 LABELS e2e organizations SCREEN TIMEOUT 900)
halvory_add_test(NAME tst_e2e_sign_out
                 SOURCES tst_e2e_sign_out.cpp e2e_harness.h ../services/notifications/fake_notification_server.cpp
                         ../services/notifications/fake_notification_server.h
                 LABELS e2e organizations SCREEN PRIVATE_BUS TIMEOUT 600)
halvory_add_test(NAME tst_e2e_load_failures
                 SOURCES tst_e2e_load_failures.cpp e2e_harness.h signed_in_app_fixture.cpp signed_in_app_fixture.h
                 LABELS failures SCREEN TIMEOUT 600)

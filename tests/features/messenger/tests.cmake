halvory_add_test(NAME tst_chat_fold SOURCES tst_chat_fold.cpp message_builders.h LABELS messenger-store)
halvory_add_test(NAME tst_chat_order SOURCES tst_chat_order.cpp LABELS messenger-store)
halvory_add_test(NAME tst_messenger_loads
    SOURCES tst_messenger_loads.cpp messenger_test_env.cpp messenger_test_env.h
            ../../services/real_time/real_time_test_rig.cpp
    LABELS messenger-store daily-use)
halvory_add_test(NAME tst_messenger_pins SOURCES tst_messenger_pins.cpp messenger_test_env.cpp messenger_test_env.h
    LABELS messenger-store)
halvory_add_test(NAME tst_messenger_selection
    SOURCES tst_messenger_selection.cpp messenger_test_env.cpp messenger_test_env.h message_builders.h
    LABELS messenger-store)
halvory_add_test(NAME tst_messenger_switch SOURCES tst_messenger_switch.cpp messenger_test_env.cpp messenger_test_env.h
    LABELS messenger-store)
halvory_add_test(NAME tst_messenger_order SOURCES tst_messenger_order.cpp messenger_test_env.cpp messenger_test_env.h
    LABELS messenger-store)
halvory_add_test(NAME tst_chat_list_model SOURCES tst_chat_list_model.cpp LABELS messenger-store daily-use)
halvory_add_test(NAME tst_messenger_folders SOURCES tst_messenger_folders.cpp messenger_test_env.cpp messenger_test_env.h
    LABELS messenger-folders failures)
halvory_add_test(NAME tst_messenger_topics
    SOURCES tst_messenger_topics.cpp messenger_test_env.cpp messenger_test_env.h
            ../../services/real_time/real_time_test_rig.cpp
    LABELS messenger-folders daily-use failures)
halvory_add_test(NAME tst_folder_unread_counter SOURCES tst_folder_unread_counter.cpp LABELS messenger-folders)
halvory_add_test(NAME tst_folder_topic_models SOURCES tst_folder_topic_models.cpp LABELS messenger-folders)
halvory_add_test(NAME tst_messenger_events SOURCES tst_messenger_events.cpp message_builders.h LABELS messenger-events daily-use)
halvory_add_test(NAME tst_chat_list_random SOURCES tst_chat_list_random.cpp message_builders.h LABELS messenger-events)
halvory_add_test(NAME tst_messenger_events_hub
    SOURCES tst_messenger_events_hub.cpp messenger_test_env.cpp messenger_test_env.h
            ../../services/real_time/real_time_test_rig.cpp
    LABELS messenger-events)
halvory_add_test(NAME tst_chat_list_rows SOURCES tst_chat_list_rows.cpp LABELS messenger-events)
halvory_add_test(NAME tst_messenger_screen_taps
    SOURCES tst_messenger_screen_taps.cpp messenger_test_env.cpp messenger_test_env.h
    LABELS messenger-screen)
halvory_add_test(NAME tst_messenger_self_chat_and_mentions SOURCES tst_messenger_self_chat_and_mentions.cpp message_builders.h
    LABELS messenger-events part-gaps)
halvory_add_test(NAME tst_messenger_subscriptions_hub
    SOURCES tst_messenger_subscriptions_hub.cpp messenger_test_env.cpp messenger_test_env.h
            ../../services/real_time/real_time_test_rig.cpp
    LABELS messenger-events part-gaps)
halvory_add_test(NAME tst_messenger_screen_counts SOURCES tst_messenger_screen_counts.cpp message_builders.h
    LABELS messenger-events large-org)

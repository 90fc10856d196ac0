halvory_add_test(NAME tst_notifications_cubit
    SOURCES tst_notifications_cubit.cpp ../../services/notifications/notification_fakes.cpp
            ../../services/notifications/notification_fakes.h
    LABELS notifications)
halvory_add_test(NAME tst_e2e_notifications
    SOURCES tst_e2e_notifications.cpp ../../services/notifications/notification_fakes.cpp
            ../../services/notifications/notification_fakes.h
            ../../services/notifications/fake_notification_server.cpp
            ../../services/notifications/fake_notification_server.h
            ../../services/real_time/real_time_test_rig.cpp
    LABELS notifications e2e PRIVATE_BUS)

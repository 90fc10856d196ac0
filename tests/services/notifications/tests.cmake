halvory_add_test(NAME tst_notification_payload
    SOURCES tst_notification_payload.cpp notification_fakes.cpp notification_fakes.h LABELS notifications)
halvory_add_test(NAME tst_notification_click
    SOURCES tst_notification_click.cpp notification_fakes.cpp notification_fakes.h LABELS notifications)
halvory_add_test(NAME tst_dbus_notification_facility
    SOURCES tst_dbus_notification_facility.cpp notification_fakes.cpp notification_fakes.h
            fake_notification_server.cpp fake_notification_server.h
    LABELS notifications security PRIVATE_BUS)
halvory_add_test(NAME tst_sound_effect_player SOURCES tst_sound_effect_player.cpp LABELS notifications)
halvory_add_test(NAME tst_notification_language
    SOURCES tst_notification_language.cpp notification_fakes.cpp notification_fakes.h LABELS daily-use)
halvory_add_test(NAME tst_notification_title
    SOURCES tst_notification_title.cpp notification_fakes.cpp notification_fakes.h LABELS notifications failures)

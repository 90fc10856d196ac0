halvory_add_test(NAME tst_activity_lists SOURCES tst_activity_lists.cpp ../chat/conversation_rig.cpp ../chat/conversation_rig.h ../../services/real_time/real_time_test_rig.cpp LABELS page-logic failures)
halvory_add_test(NAME tst_activity_pages SOURCES tst_activity_pages.cpp ../../data/corvane/extension_test_env.cpp ../authentication/fake_auth_cubit.h LABELS pages-ui SCREEN)

halvory_add_test(NAME tst_app_router SOURCES tst_app_router.cpp LABELS shell)
halvory_add_test(NAME tst_app_shell_session
                 SOURCES tst_app_shell_session.cpp shell_session_fixture.cpp shell_session_fixture.h LABELS shell)
halvory_add_test(NAME tst_user_idle_detector
                 SOURCES tst_user_idle_detector.cpp object_without_type_info.cpp object_without_type_info.h LABELS shell)
# Built as a library without type information would be (the web engine's
# objects are); a precompiled header made with it cannot be mixed in.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/object_without_type_info.cpp
                            PROPERTIES COMPILE_OPTIONS -fno-rtti SKIP_PRECOMPILE_HEADERS ON)

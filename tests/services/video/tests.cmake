# A library named like libmpv that reports another client API major version.
# It has no soname, so the real libmpv is still found by its name once this
# one is loaded.
add_library(fake_mpv_other_api SHARED ${CMAKE_CURRENT_LIST_DIR}/fake_mpv_other_api.cpp)
set_target_properties(fake_mpv_other_api PROPERTIES OUTPUT_NAME mpv SUFFIX ".so.2" NO_SONAME ON
                      LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fake_mpv)
halvory_add_test(NAME tst_video_engine_loader SOURCES tst_video_engine_loader.cpp LABELS startup)
add_dependencies(tst_video_engine_loader fake_mpv_other_api)
target_compile_definitions(tst_video_engine_loader PRIVATE
                           HALVORY_FAKE_MPV_DIR="$<TARGET_FILE_DIR:fake_mpv_other_api>")
halvory_add_test(NAME tst_player_references SOURCES tst_player_references.cpp LABELS media security)
halvory_add_test(NAME tst_media_player_options SOURCES tst_media_player_options.cpp LABELS message-content part-gaps)

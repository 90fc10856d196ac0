# The fault-injection soak: built with the tests, run by scripts/soak only.
add_executable(halvory_soak ${CMAKE_CURRENT_LIST_DIR}/soak_run.cpp ${CMAKE_CURRENT_LIST_DIR}/soak_traffic.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/soak_traffic.h)
target_link_libraries(halvory_soak PRIVATE halvory_test_support halvory_uiplugin Qt6::Quick Qt6::QuickControls2)
target_precompile_headers(halvory_soak REUSE_FROM halvory_test_support)
halvory_warnings(halvory_soak)

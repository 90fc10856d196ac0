# Test support shared by every test: fakes, fixtures and helpers. The
# screen benchmarks drive the shell through it too, so an optimised tree
# without the tests builds it alone.
file(GLOB_RECURSE HALVORY_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/support/*.cpp ${CMAKE_CURRENT_LIST_DIR}/support/*.h)
add_library(halvory_test_support STATIC ${HALVORY_TEST_SUPPORT_SOURCES})
target_include_directories(halvory_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(halvory_test_support PUBLIC halvory_core devserver Qt6::Test)
target_precompile_headers(halvory_test_support PUBLIC
    <QtTest/QtTest> <QtCore/QJsonObject> <QtCore/QJsonArray> <QCoro/QCoroTask>)
halvory_warnings(halvory_test_support)

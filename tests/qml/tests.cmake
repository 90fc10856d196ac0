# qmllint over every QML file of the Halvory module, with the type
# information of its C++ types: an unqualified name, an unknown type,
# property or method, or a missing import fails the test.
add_test(NAME tst_qmllint COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target halvory_ui_qmllint)
set_tests_properties(tst_qmllint PROPERTIES LABELS house TIMEOUT 300)
add_test(NAME tst_qml_imports
         COMMAND ${CMAKE_COMMAND} -DQML_DIR=${PROJECT_SOURCE_DIR}/src -P ${CMAKE_CURRENT_LIST_DIR}/check_qml_imports.cmake)
set_tests_properties(tst_qml_imports PROPERTIES LABELS house)

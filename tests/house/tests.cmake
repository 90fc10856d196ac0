# Which folder of src/ and tools/ may include which, as the README's table says.
halvory_add_test(NAME tst_include_table SOURCES tst_include_table.cpp include_table.cpp include_table.h
                 LABELS house)
target_compile_definitions(tst_include_table PRIVATE HALVORY_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# Server and user text is never read as markup by a Label or Text.
halvory_add_test(NAME tst_plain_text_labels SOURCES tst_plain_text_labels.cpp plain_text_scan.cpp plain_text_scan.h
                 LABELS house security)
target_compile_definitions(tst_plain_text_labels PRIVATE HALVORY_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# Every word on screen comes from the text tables.
halvory_add_test(NAME tst_literal_texts SOURCES tst_literal_texts.cpp literal_text_scan.cpp literal_text_scan.h
                 LABELS house)
target_compile_definitions(tst_literal_texts PRIVATE HALVORY_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# Connections by member pointer, no cast to one kind of conversation holder,
# C++ enums read by name in QML.
halvory_add_test(NAME tst_source_rules SOURCES tst_source_rules.cpp source_rule_scan.cpp source_rule_scan.h
                 LABELS house)
target_compile_definitions(tst_source_rules PRIVATE HALVORY_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

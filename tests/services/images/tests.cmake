halvory_add_test(NAME tst_organization_image_provider SOURCES tst_organization_image_provider.cpp LABELS accounts-ui
                 LIBS Qt6::Quick)
halvory_add_test(NAME tst_image_format_sniffer SOURCES tst_image_format_sniffer.cpp LABELS startup
                 LIBS Qt6::Quick)

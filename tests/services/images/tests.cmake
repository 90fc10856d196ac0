halvory_add_test(NAME tst_organization_image_provider SOURCES tst_organization_image_provider.cpp LABELS accounts-ui
                 LIBS Qt6::Quick)

/*
 * Passes the Russian locale to the base, which loads the table.
 */
#include "i18n/translations_ru.h"

TranslationsRu::TranslationsRu() : Translations(AppLocale::ru) {}

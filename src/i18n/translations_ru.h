#pragma once

#include "i18n/translations.h"

// The Russian text table: the same shape as the English one, every text
// replaced (ru.json).
class TranslationsRu : public Translations {
public:
    TranslationsRu();
};

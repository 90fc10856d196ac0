/*
 * Reads the current table on each call, so a language change affects the next text.
 */
#include "i18n/failure_texts.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"

namespace FailureTexts {

QString text(const QString& key)
{
    return LocaleSettings::instance().currentTranslations()->section(QStringLiteral("failures")).text(key);
}

} // namespace FailureTexts

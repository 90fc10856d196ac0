/*
 * Maps the interface languages to their codes and text tables. The lookup by code goes through
 * languageCode(), so both directions agree.
 */
#include "i18n/app_locale.h"

#include "i18n/translations.h"
#include "i18n/translations_ru.h"

QList<AppLocale> supportedAppLocales()
{
    return {AppLocale::en, AppLocale::ru};
}

QString languageCode(AppLocale locale)
{
    return locale == AppLocale::ru ? QStringLiteral("ru") : QStringLiteral("en");
}

std::optional<AppLocale> appLocaleFromLanguageCode(const QString& code)
{
    for (AppLocale locale : supportedAppLocales()) {
        // The comparison is exact and case-sensitive: "ru" matches, while "RU" and "ru_RU" give no
        // language.
        if (languageCode(locale) == code)
            return locale;
    }
    return std::nullopt;
}

QString appLocaleText(AppLocale locale)
{
    return QStringLiteral("AppLocale.") + languageCode(locale);
}

std::shared_ptr<const Translations> buildTranslationsSync(AppLocale locale)
{
    if (locale == AppLocale::ru)
        return std::make_shared<TranslationsRu>();
    return std::make_shared<Translations>();
}

QCoro::Task<std::shared_ptr<const Translations>> buildTranslations(AppLocale locale)
{
    co_return buildTranslationsSync(locale);
}

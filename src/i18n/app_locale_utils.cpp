#include "i18n/app_locale_utils.h"

const AppLocaleUtils& AppLocaleUtils::instance()
{
    static const AppLocaleUtils utils;
    return utils;
}

AppLocale AppLocaleUtils::fromDeviceLocale(const QLocale& device) const
{
    // Neither supported language carries a script or country, so an exact
    // match can only be a bare language; otherwise the one language sharing
    // the device's language code wins, and failing that the base language.
    const QString code = QLocale::languageToCode(device.language());
    QList<AppLocale> sameLanguage;
    for (AppLocale locale : supportedLocales()) {
        if (languageCode(locale) == code)
            sameLanguage.append(locale);
    }
    if (sameLanguage.size() >= 1)
        return sameLanguage.constFirst();
    return baseLocale();
}

AppLocale AppLocaleUtils::fromPreferredLocales(const QList<QLocale>& preferred) const
{
    if (preferred.isEmpty())
        return baseLocale();
    return fromDeviceLocale(preferred.constFirst());
}

#pragma once

#include "i18n/app_locale.h"

#include <QList>
#include <QLocale>

// Turns a device locale into a supported language: a language code "ru"
// gives Russian, "en" English, any other language the base language.
class AppLocaleUtils {
public:
    static const AppLocaleUtils& instance();

    AppLocale baseLocale() const { return AppLocale::en; }
    QList<AppLocale> supportedLocales() const { return supportedAppLocales(); }

    AppLocale fromDeviceLocale(const QLocale& device) const;
    // The first preferred locale decides; an empty list gives the base language.
    AppLocale fromPreferredLocales(const QList<QLocale>& preferred) const;
};

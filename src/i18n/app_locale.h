#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

class Translations;

// The interface languages, English first (the base language).
enum class AppLocale { en, ru };

QList<AppLocale> supportedAppLocales();
QString languageCode(AppLocale locale);
// The language whose code is exactly `code`; none for anything else.
std::optional<AppLocale> appLocaleFromLanguageCode(const QString& code);
// "AppLocale.en" / "AppLocale.ru".
QString appLocaleText(AppLocale locale);

// A new text table of the language. Both tables are compiled in, so the
// asynchronous form never waits; it exists so callers need not care.
std::shared_ptr<const Translations> buildTranslationsSync(AppLocale locale);
QCoro::Task<std::shared_ptr<const Translations>> buildTranslations(AppLocale locale);

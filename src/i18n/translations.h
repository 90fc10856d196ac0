#pragma once

#include "i18n/app_locale.h"
#include "i18n/translation_section.h"

// The English text table, the base language. It is the root section of the
// JSON tree compiled in from en.json; TranslationsRu replaces every text.
class Translations : public TranslationSection {
public:
    Translations();

    AppLocale locale() const { return m_locale; }

    // "This message has been read by N person/people".
    QString messageReadersTitle(qint64 count) const;
    // The other four plural entries, by their section.
    QString messagesCount(qint64 count) const;
    QString minutes(qint64 count) const;
    QString hours(qint64 count) const;
    QString days(qint64 count) const;

    // The resource the table of a language is read from.
    static QString resourcePath(AppLocale locale);
    // The parsed JSON tree of a language; empty (with a warning) if unreadable.
    static QJsonObject loadTree(AppLocale locale);

protected:
    explicit Translations(AppLocale locale);

private:
    AppLocale m_locale;
};

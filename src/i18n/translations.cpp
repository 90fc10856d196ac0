/*
 * Loads a language's JSON tree from the Qt resources and serves it as the root section. The
 * default constructor takes English, and the protected one lets a subclass name another language.
 * Counted texts go through plural() of the section that holds them.
 */
#include "i18n/translations.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>

Translations::Translations() : Translations(AppLocale::en) {}

// The base class is built before this object is complete, so it starts with a null root that the
// body fills in. loadTree() can run this early because it is static.
Translations::Translations(AppLocale locale)
    : TranslationSection(nullptr, QString(), loadTree(locale)), m_locale(locale)
{
    setRoot(this);
}

QString Translations::resourcePath(AppLocale locale)
{
    return QStringLiteral(":/i18n/") + languageCode(locale) + QStringLiteral(".json");
}

QJsonObject Translations::loadTree(AppLocale locale)
{
    QFile file(resourcePath(locale));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Text table missing:" << file.fileName();
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Valid JSON whose top level is not an object, such as an array, is refused too.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning() << "Text table unreadable:" << file.fileName() << error.errorString();
        return {};
    }
    return document.object();
}

QString Translations::messageReadersTitle(qint64 count) const
{
    return plural(QStringLiteral("messageReadersTitle"), count);
}

QString Translations::messagesCount(qint64 count) const
{
    return section(QStringLiteral("general")).plural(QStringLiteral("messagesCount"), count);
}

QString Translations::minutes(qint64 count) const
{
    return section(QStringLiteral("timeAgo")).plural(QStringLiteral("minutes"), count);
}

QString Translations::hours(qint64 count) const
{
    return section(QStringLiteral("timeAgo")).plural(QStringLiteral("hours"), count);
}

QString Translations::days(qint64 count) const
{
    return section(QStringLiteral("timeAgo")).plural(QStringLiteral("days"), count);
}

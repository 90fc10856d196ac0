/*
 * Looks up texts, plural entries and nested sections by key in one JSON object. A failed text or
 * plural lookup logs a warning and returns the dotted key, so the gap shows on screen. Nested
 * sections carry the same root pointer, because the root's language decides the plural form.
 */
#include "i18n/translation_section.h"

#include "i18n/plural_rules.h"
#include "i18n/translations.h"

#include <QDebug>
#include <QJsonValue>

TranslationSection::TranslationSection(const Translations* root, QString path, QJsonObject entries)
    : m_root(root), m_path(std::move(path)),
      m_entries(std::move(entries))
{
}

TranslationSection::~TranslationSection() = default;

QString TranslationSection::fullKey(const QString& key) const
{
    // Key "hours" in section "timeAgo" gives "timeAgo.hours"; in the root, whose path is empty, it
    // stays "hours".
    return m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key;
}

QString TranslationSection::text(const QString& key) const
{
    const QJsonValue value = m_entries.value(key);
    if (!value.isString()) {
        qWarning() << "Missing text" << fullKey(key);
        return fullKey(key);
    }
    return value.toString();
}

QString TranslationSection::text(const QString& key, const QHash<QString, QString>& args) const
{
    return substitute(text(key), args);
}

QString TranslationSection::plural(const QString& key, qint64 count) const
{
    const QJsonValue value = m_entries.value(key);
    if (!value.isObject() || !isPluralEntry(value.toObject())) {
        qWarning() << "Missing plural text" << fullKey(key);
        return fullKey(key);
    }
    const QJsonObject forms = value.toObject();
    // The root pointer must be set by now; the root table sets its own in its constructor.
    const QString name = pluralFormName(pluralFormFor(m_root->locale(), count));
    // isPluralEntry() has already made sure that "other" exists and is a string, so the fallback
    // finds a text.
    const QString pattern = forms.contains(name) ? forms.value(name).toString()
                                                 : forms.value(QStringLiteral("other")).toString();
    return substitute(pattern, {{QStringLiteral("count"), QString::number(count)}});
}

const TranslationSection& TranslationSection::section(const QString& name) const
{
    auto it = m_sections.find(name);
    if (it != m_sections.end())
        return *it->second;
    const QJsonValue value = m_entries.value(name);
    if (!value.isObject() || isPluralEntry(value.toObject()))
        qWarning() << "Missing text section" << fullKey(name);
    // A missing name or a plural entry is kept as an empty section, so its warning is logged once
    // and later lookups inside it return their keys. Sections are not removed, so the returned
    // reference lasts as long as this object.
    auto created = std::make_unique<TranslationSection>(m_root, fullKey(name),
                                                        isPluralEntry(value.toObject()) ? QJsonObject()
                                                                                        : value.toObject());
    return *m_sections.emplace(name, std::move(created)).first->second;
}

bool TranslationSection::isPluralEntry(const QJsonObject& value)
{
    if (!value.contains(QStringLiteral("other")))
        return false;
    static const QStringList forms = {QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two"),
                                      QStringLiteral("few"),  QStringLiteral("many"), QStringLiteral("other")};
    // One unknown key or non-string value makes the object an ordinary section: "one" and "other"
    // texts pass, but adding a "title" does not.
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!forms.contains(it.key()) || !it.value().isString())
            return false;
    }
    return true;
}

QString TranslationSection::substitute(QString pattern, const QHash<QString, QString>& args)
{
    for (auto it = args.begin(); it != args.end(); ++it)
        pattern.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
    return pattern;
}

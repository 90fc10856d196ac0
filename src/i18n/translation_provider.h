#pragma once

#include "i18n/app_locale.h"

#include <QObject>
#include <QVariantMap>

// The one object QML reads texts through. `tr` is the current table as a tree
// of maps (tr.settings.language); when the language changes `tr` is replaced,
// so every binding that reads it is evaluated again and every screen shows
// the new language at once. Counted and argument texts go through plural()
// and arg(), which take the entry read from `tr` so they re-evaluate too.
class TranslationProvider : public QObject {
    Q_OBJECT
    // A plain QML object (a map's members are unknown to QML's tools).
    Q_PROPERTY(QVariant tr READ trObject NOTIFY translationsChanged)
    Q_PROPERTY(QString languageCode READ currentLanguageCode NOTIFY translationsChanged)
public:
    explicit TranslationProvider(QObject* parent = nullptr);

    QVariantMap tr() const { return m_tree; }
    QVariant trObject() const { return m_tree; }
    QString currentLanguageCode() const { return languageCode(m_locale); }
    AppLocale locale() const { return m_locale; }

    // `forms` is a plural entry of `tr` (a map of forms); the count's digits
    // replace "{count}" in the form the current language picks.
    Q_INVOKABLE QString plural(const QVariant& forms, qint64 count) const;
    // Replaces each "{name}" of `text` with args[name].
    Q_INVOKABLE QString arg(const QString& text, const QVariantMap& args) const;

Q_SIGNALS:
    void translationsChanged();

private:
    void reload();

    QVariantMap m_tree;
    AppLocale m_locale = AppLocale::en;
};

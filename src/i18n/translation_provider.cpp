/*
 * Holds the current table's tree and language for QML and replaces both when LocaleSettings
 * reports a change. The text helpers work on values QML has read from that tree.
 */
#include "i18n/translation_provider.h"

#include "i18n/locale_settings.h"
#include "i18n/plural_rules.h"
#include "i18n/translations.h"

TranslationProvider::TranslationProvider(QObject* parent) : QObject(parent)
{
    connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, [this] {
        // The tree is replaced before the signal, since bindings read it again as soon as they are
        // notified.
        reload();
        Q_EMIT translationsChanged();
    });
    reload();
}

void TranslationProvider::reload()
{
    const auto table = LocaleSettings::instance().currentTranslations();
    m_locale = table->locale();
    m_tree = table->entries().toVariantMap();
}

QString TranslationProvider::plural(const QVariant& forms, qint64 count) const
{
    const QVariantMap map = forms.toMap();
    const QString name = pluralFormName(pluralFormFor(m_locale, count));
    // A form the entry lacks falls back to "other".
    const QString pattern = map.contains(name) ? map.value(name).toString()
                                               : map.value(QStringLiteral("other")).toString();
    return QString(pattern).replace(QStringLiteral("{count}"), QString::number(count));
}

QString TranslationProvider::arg(const QString& text, const QVariantMap& args) const
{
    QString result = text;
    // A placeholder without a matching argument stays in the text as written.
    for (auto it = args.begin(); it != args.end(); ++it)
        result.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value().toString());
    return result;
}

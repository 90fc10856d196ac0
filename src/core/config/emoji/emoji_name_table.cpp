/*
 * Builds and serves a two-way lookup between emoji and their short names. parse fills one hash
 * from normalized emoji to name and another from every accepted name to the emoji as the data
 * spells it, then adds the aliases. nameOf passes its argument through keyOf, the same
 * normalization used when filling, while emojiOf matches names exactly.
 */
#include "core/config/emoji/emoji_name_table.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// "1F1E6-1F1E8" -> the characters, or "" when a part is not a code point.
QString fromUnified(const QString& unified)
{
    QString text;
    for (QStringView part : QStringView(unified).split(u'-', Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint codePoint = part.toUInt(&ok, 16);
        // Surrogates and values above the Unicode maximum are no characters; one bad part discards
        // the whole sequence rather than leaving a shortened emoji.
        if (!ok || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return {};
        const char32_t value = codePoint;
        text += QString::fromUcs4(&value, 1);
    }
    return text;
}

} // namespace

QString EmojiNameTable::keyOf(const QString& emoji)
{
    QString key;
    key.reserve(emoji.size());
    const QList<uint> codePoints = emoji.toUcs4();
    for (uint codePoint : codePoints) {
        const char32_t value = codePoint;
        // U+2764 U+FE0F becomes U+2764 alone. The zero-width joiner is a format character, not a
        // mark, so it stays and joined sequences keep keys of their own.
        if (QChar::category(value) == QChar::Mark_NonSpacing
            || (codePoint >= 0xFE00 && codePoint <= 0xFE0F))
            continue;
        key += QString::fromUcs4(&value, 1);
    }
    return key;
}

EmojiNameTable EmojiNameTable::parse(const QByteArray& json, const QByteArray& aliases)
{
    EmojiNameTable table;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isArray())
        return table;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject entry = value.toObject();
        const QString emoji = fromUnified(entry.value(QLatin1String("unified")).toString());
        const QString name = entry.value(QLatin1String("short_name")).toString();
        if (emoji.isEmpty() || name.isEmpty())
            continue;
        // insert replaces, so when two entries reduce to the same key the later name wins.
        table.m_nameByKey.insert(keyOf(emoji), name);
        for (const QJsonValue& alias : entry.value(QLatin1String("short_names")).toArray()) {
            if (alias.isString() && !alias.toString().isEmpty())
                table.m_emojiByName.insert(alias.toString(), emoji);
        }
        // Keeps the main name resolvable even if short_names is absent or leaves it out.
        table.m_emojiByName.insert(name, emoji);
    }
    // Empty or malformed alias text gives an empty object, so the loop adds nothing.
    const QJsonObject extra = QJsonDocument::fromJson(aliases).object();
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        const QString emoji = fromUnified(it.value().toString());
        // Aliases are added after the whole list is read, because both checks need the complete
        // table: the emoji must be known, and a name already taken keeps its emoji.
        if (!emoji.isEmpty() && table.m_nameByKey.contains(keyOf(emoji)) && !table.m_emojiByName.contains(it.key()))
            table.m_emojiByName.insert(it.key(), emoji);
    }
    return table;
}

const EmojiNameTable& EmojiNameTable::bundled()
{
    static const EmojiNameTable table = [] {
        QFile file(resourcePath());
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning() << "Emoji names missing:" << file.fileName();
            return EmojiNameTable();
        }
        QFile aliases(aliasesPath());
        if (!aliases.open(QIODevice::ReadOnly))
            qWarning() << "Emoji aliases missing:" << aliases.fileName();
        // An aliases file that did not open reads as empty, so the main names still load.
        return parse(file.readAll(), aliases.readAll());
    }();
    return table;
}

QString EmojiNameTable::nameOf(const QString& emoji) const
{
    return m_nameByKey.value(keyOf(emoji));
}

QString EmojiNameTable::emojiOf(const QString& name) const
{
    return m_emojiByName.value(name);
}

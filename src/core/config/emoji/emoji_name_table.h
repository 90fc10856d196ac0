#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The server's emoji names: each emoji character maps to its short name
// ("coffee", "flag-ac"), read from the emoji-datasource list (emoji.json)
// compiled in at build time. Keys are the characters with variation
// selectors and other non-spacing marks removed, so "❤️" and "❤" both find
// "heart".
class EmojiNameTable {
public:
    // `aliases` ({"name": "1F44D"}) adds names the list lacks to emoji it
    // has; an alias of an emoji missing from the list is dropped.
    static EmojiNameTable parse(const QByteArray& json, const QByteArray& aliases = {});
    // The list and its aliases compiled in at build time, parsed on first use.
    static const EmojiNameTable& bundled();
    static QString resourcePath() { return QStringLiteral(":/emoji/emoji.json"); }
    static QString aliasesPath() { return QStringLiteral(":/emoji/emoji_aliases.json"); }

    // The emoji's short name, or "" when the list has none.
    QString nameOf(const QString& emoji) const;
    // The emoji a name (any of its short names) stands for, or "".
    QString emojiOf(const QString& name) const;
    bool hasName(const QString& name) const { return m_emojiByName.contains(name); }
    qsizetype size() const { return m_nameByKey.size(); }

    // The lookup key: the text without variation selectors and non-spacing marks.
    static QString keyOf(const QString& emoji);

private:
    QHash<QString, QString> m_nameByKey;
    QHash<QString, QString> m_emojiByName;
};

#pragma once

#include "core/config/emoji/emoji_category.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// One emoji the panel offers: its text, English name and category.
struct EmojiEntry {
    QString emoji;
    QString name;
    EmojiCategory category = EmojiCategory::smileys;
    // Whether skin-tone variants exist (they are not listed on their own).
    bool hasSkinTones = false;
    // The variants of one tone throughout, light to dark (at most five).
    QStringList skinTones;

    bool operator==(const EmojiEntry&) const = default;
};

// The emoji of the Unicode emoji test data (emoji-test.txt), in its order:
// fully-qualified sequences only, "Smileys & Emotion" and "People & Body"
// together as smileys, the "Component" group (bare skin tones, hair) left out,
// skin-tone variants folded into their base emoji, grouped by category in
// the category bar's order.
class EmojiCatalog {
public:
    static EmojiCatalog parse(const QByteArray& text);
    // The catalogue compiled in at build time, parsed on first use.
    static const EmojiCatalog& bundled();
    static QString resourcePath() { return QStringLiteral(":/emoji/emoji-test.txt"); }

    const QList<EmojiEntry>& all() const { return m_entries; }
    QList<EmojiEntry> inCategory(EmojiCategory category) const;
    // Only the emoji `canDisplay` accepts, order kept.
    EmojiCatalog filtered(const std::function<bool(const QString& emoji)>& canDisplay) const;

private:
    QList<EmojiEntry> m_entries;
};

/*
 * Turns the Unicode emoji list into entries with a category, a name and skin-tone variants.
 * Parsing is a single pass that depends on line order: a group header sets the category for the
 * lines after it, and a toned sequence is attached to the entry added last. The bundled catalog is
 * parsed once from a resource, and the queries return copies, leaving it unchanged.
 */
#include "core/config/emoji/emoji_catalog.h"

#include <QDebug>
#include <QFile>
#include <algorithm>
#include <optional>

namespace {

std::optional<EmojiCategory> categoryOfGroup(QStringView group)
{
    if (group == u"Smileys & Emotion" || group == u"People & Body")
        return EmojiCategory::smileys;
    if (group == u"Animals & Nature")
        return EmojiCategory::animals;
    if (group == u"Food & Drink")
        return EmojiCategory::foods;
    if (group == u"Activities")
        return EmojiCategory::activities;
    if (group == u"Travel & Places")
        return EmojiCategory::travel;
    if (group == u"Objects")
        return EmojiCategory::objects;
    if (group == u"Symbols")
        return EmojiCategory::symbols;
    if (group == u"Flags")
        return EmojiCategory::flags;
    // No category makes parse skip the group's lines until the next known header.
    return std::nullopt; // "Component" and anything unknown
}

// The skin-tone modifiers of a sequence, in order.
QList<uint> skinToneModifiers(QStringView codePoints)
{
    QList<uint> tones;
    for (QStringView part : codePoints.split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint value = part.toUInt(&ok, 16);
        // These five code points are the skin-tone modifiers: "1F44B 1F3FB" yields one tone,
        // 1F3FB, and plain "1F44B" yields none.
        if (ok && value >= 0x1F3FB && value <= 0x1F3FF)
            tones.append(value);
    }
    return tones;
}

// The emoji text of a data line: the first word after the hash.
QString emojiOfLine(QStringView line, qsizetype hash)
{
    const QList<QStringView> words = line.mid(hash + 1).trimmed().split(u' ', Qt::SkipEmptyParts);
    return words.isEmpty() ? QString() : words.first().toString();
}

} // namespace

EmojiCatalog EmojiCatalog::parse(const QByteArray& text)
{
    EmojiCatalog catalog;
    std::optional<EmojiCategory> category;
    const QString all = QString::fromUtf8(text);
    for (QStringView line : QStringView(all).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u"# group:")) {
            // 8 is the length of "# group:". Subgroup headers do not match that prefix and are
            // dropped as comments below, leaving the category as it is.
            category = categoryOfGroup(line.mid(8).trimmed());
            continue;
        }
        if (line.isEmpty() || line.startsWith(u'#') || !category)
            continue;
        // "1F44B 1F3FB ; fully-qualified # 👋🏻 E1.0 waving hand: light skin tone"
        const qsizetype semicolon = line.indexOf(u';');
        const qsizetype hash = line.indexOf(u'#');
        // Also covers a missing hash: indexOf then gives -1, which is less than any valid
        // semicolon position.
        if (semicolon < 0 || hash < semicolon)
            continue;
        if (line.mid(semicolon + 1, hash - semicolon - 1).trimmed() != u"fully-qualified")
            continue;
        const QStringView codePoints = line.left(semicolon).trimmed();
        const QList<uint> tones = skinToneModifiers(codePoints);
        if (!tones.isEmpty()) {
            // A toned line with no entry before it has nothing to attach to, and last() on an
            // empty list is not allowed.
            if (catalog.m_entries.isEmpty())
                continue;
            // The variant belongs to the latest base, so sorting must wait until the whole text is
            // read. For "1F44B 1F3FB" the waving hand added just before gains the toned emoji as
            // its first variant; a sequence with tones 1F3FB and 1F3FF only sets the flag.
            EmojiEntry& base = catalog.m_entries.last();
            base.hasSkinTones = true;
            // Several people of different tones are left out: one tone each.
            if (tones.count(tones.first()) == tones.size() && base.skinTones.size() < 5)
                base.skinTones.append(emojiOfLine(line, hash));
            continue;
        }
        // After the hash: the emoji, its version ("E1.0") and its name.
        const QList<QStringView> words = line.mid(hash + 1).trimmed().split(u' ', Qt::SkipEmptyParts);
        // Guards the indexing below: an emoji, a version and at least one name word are needed. "👋
        // E1.0 waving hand" has four words, and those from index 2 on form the name "waving hand".
        if (words.size() < 3 || !words[1].startsWith(u'E'))
            continue;
        QStringList nameWords;
        for (qsizetype i = 2; i < words.size(); ++i)
            nameWords << words[i].toString();
        catalog.m_entries.append({words[0].toString(), nameWords.join(QLatin1Char(' ')), *category, false, {}});
    }
    // The panel lists categories in its bar's order (activities before
    // travel, unlike the data file); the file's order is kept within each.
    std::stable_sort(catalog.m_entries.begin(), catalog.m_entries.end(),
                     [](const EmojiEntry& a, const EmojiEntry& b) { return a.category < b.category; });
    return catalog;
}

const EmojiCatalog& EmojiCatalog::bundled()
{
    static const EmojiCatalog catalog = [] {
        QFile file(resourcePath());
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning() << "Emoji data missing:" << file.fileName();
            // The empty catalog is kept like a parsed one, so a failed open is not tried again.
            return EmojiCatalog();
        }
        return parse(file.readAll());
    }();
    return catalog;
}

QList<EmojiEntry> EmojiCatalog::inCategory(EmojiCategory category) const
{
    QList<EmojiEntry> result;
    for (const EmojiEntry& entry : m_entries) {
        if (entry.category == category)
            result.append(entry);
    }
    return result;
}

EmojiCatalog EmojiCatalog::filtered(const std::function<bool(const QString&)>& canDisplay) const
{
    EmojiCatalog result;
    for (const EmojiEntry& entry : m_entries) {
        // Only the base emoji is tested; its skin-tone variants come along with the entry
        // unchecked.
        if (canDisplay(entry.emoji))
            result.m_entries.append(entry);
    }
    return result;
}

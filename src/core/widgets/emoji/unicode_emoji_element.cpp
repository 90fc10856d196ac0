/*
 * Reads the class and title attributes of a parsed HTML element and derives the shown name and the
 * code from them. With class "emoji emoji-1f44d" and title "thumbs up" the result is ":thumbs_up:"
 * and "1f44d".
 */
#include "core/widgets/emoji/unicode_emoji_element.h"

#include <QRegularExpression>
#include <QStringList>

std::optional<UnicodeEmojiDisplay> unicodeEmojiOf(const GumboElement& element)
{
    const GumboAttribute* classAttribute = gumbo_get_attribute(&element.attributes, "class");
    const GumboAttribute* title = gumbo_get_attribute(&element.attributes, "title");
    if (!classAttribute || !title)
        return std::nullopt;
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\n\\r\\f]+"));
    const QStringList classes = QString::fromUtf8(classAttribute->value).split(blanks, Qt::SkipEmptyParts);
    // Compares whole class names, so "emoji-1f44d" alone does not count as "emoji".
    if (!classes.contains(QStringLiteral("emoji")))
        return std::nullopt;
    // The first class containing "emoji-" wins; its code is passed on without checking that it is
    // hexadecimal.
    for (const QString& name : classes) {
        if (!name.contains(QStringLiteral("emoji-")))
            continue;
        QString code = name;
        code.remove(QStringLiteral("emoji-"));
        QString shown = QString::fromUtf8(title->value);
        shown.replace(QLatin1Char(' '), QLatin1Char('_'));
        return UnicodeEmojiDisplay{QLatin1Char(':') + shown + QLatin1Char(':'), code};
    }
    return std::nullopt;
}
